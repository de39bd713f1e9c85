#pragma once

// The editor's perspective guides as the pointer road meets them: snapping an ink point.
// The guides' gestures are not in yet, so ink is never snapped.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenProspettiva {
 public:
  explicit DesignScreenProspettiva(DesignScreenState& state) : s_(state) {}

  // The point snapped to the guides when their snapping is on.
  QPointF _agganciaAllaProspettiva(QPointF point) const { return point; }

 private:
  [[maybe_unused]] DesignScreenState& s_;
};

}  // namespace orv::ui
