#pragma once

// What the pointer road does between events: fills gaps of the live stroke with
// interpolated points, ends a pointer's part in the cluster and, at the last lift, fires
// the workspace's tap or swipe gesture.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/stroke_point.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class CanvasPointerGestureHelpers {
 public:
  explicit CanvasPointerGestureHelpers(DesignScreenState& state) : s_(state) {}

  // Appends the target to the live stroke, with up to 24 points before it that fill the gap
  // from the last point.
  void _appendInterpolatedPenPoints(const StrokePoint& last, QPointF target, double azimuth, double pressure,
                                    double tilt);

  void _finalizePointerCluster(const PointerEvent& event);
  void _maybeFireWorkspaceTapGesture();
  // True when an action ran.
  bool _maybeFireWorkspaceSwipeGesture();

 private:
  void resetCluster();

  DesignScreenState& s_;
};

}  // namespace orv::ui
