#pragma once

// Where the sheets of the canvas scene lie and how large their content is drawn.

#include <QPointF>
#include <QSizeF>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

inline constexpr QPointF kMotherZoneOrigin{3200, 3200};

class DesignScreenFloatingSheets {
 public:
  explicit DesignScreenFloatingSheets(DesignScreenState& state) : s_(state) {}

  // The active sheet's own scene origin, else its mother zone's.
  QPointF _activeSheetCraftOrigin() const;
  // The frame size when both sides are at least 8, else the size its millimetres give in
  // the sheet space (the document's millimetres for a sheet that has none).
  QSizeF _sheetContentPaintSize(int index) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
