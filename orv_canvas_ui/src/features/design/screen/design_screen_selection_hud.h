#pragma once

// The selection's own actions over the canvas.

#include <QPointF>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenSelectionHud {
 public:
  explicit DesignScreenSelectionHud(DesignScreenState& state) : s_(state) {}

  // Closes the finger contour when it ends (at the end point, else its last point) within
  // the start zone: the outline joins the zone and blinks. Far from the start it stays open.
  void _closeContourAtStart(std::optional<QPointF> end = std::nullopt);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
