#pragma once

// The layer move, scale and rotate gestures as the drawing timing recorder sees them: each
// start and move of a layer-bounds gesture goes through here, timed only while the
// recorder is allowed.

#include <QRectF>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/canvas/geometry/handle_type.h"

namespace orv::ui {

class DesignScreenMisuraSpostamento {
 public:
  explicit DesignScreenMisuraSpostamento(DesignScreenState& state) : s_(state) {}

  void _gestoSuiLivelliInizia(const QRectF& bounds);
  void _gestoSuiLivelliMuove(const QRectF& bounds);

  // 0 for no handle or the body, 2 for the rotate handle, 1 for any other.
  static int codiceManiglia(std::optional<HandleType> handle);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
