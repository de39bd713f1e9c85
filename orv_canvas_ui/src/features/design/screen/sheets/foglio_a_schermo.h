#pragma once

// From the active sheet's coordinates to a screen layer whose view starts at
// `viewerOrigin`: the sheet's origin in the scene, then the view, then the layer's offset.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"

namespace orv::ui {

inline ViewMatrix foglioASchermo(DesignScreenState& state, QPointF viewerOrigin) {
  const QPointF origin = DesignScreenFloatingSheets(state)._activeSheetCraftOrigin();
  return multiplyViewMatrix(
      viewTranslation(viewerOrigin.x(), viewerOrigin.y()),
      multiplyViewMatrix(state._viewport().matrix(), viewTranslation(origin.x(), origin.y())));
}

}  // namespace orv::ui
