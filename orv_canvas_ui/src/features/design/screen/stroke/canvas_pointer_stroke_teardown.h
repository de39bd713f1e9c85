#pragma once

// Ends a live stroke before the pen lifts, for a named reason that decides whether it is
// kept or dropped, and gives the tool back after an inverted stylus erased.

#include <cstdint>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/pointer/stroke_teardown.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

QString strokeTeardownReasonName(StrokeTeardownReason reason);
StrokeTeardownOutcome strokeTeardownOutcomeFor(StrokeTeardownReason reason);

class CanvasPointerStrokeTeardown {
 public:
  explicit CanvasPointerStrokeTeardown(DesignScreenState& state) : s_(state) {}

  // The event's time stamp, microseconds.
  static std::int64_t _pointerClock(const PointerEvent& event) { return event.timeStampUs; }

  bool _hasLiveInkStroke() const { return s_._liveStroke && s_._drawingPointerId; }
  // The live stroke's fields are cleared before anything else, so a new gesture can start
  // at once.
  void _teardownLiveStroke(StrokeTeardownReason reason,
                           const std::optional<PointerEvent>& event = std::nullopt);
  void _teardownForToolChange(std::optional<DrawTool> tool);
  void _discardGestureSegments(const QString& layerId);
  void _beginInvertedStylusErase();
  void _restoreToolAfterInvertedStylus();
  void _clearHoverCursor();
  // A hovering pen or mouse over a drawable sheet shows the pen's or eraser's ring under it;
  // anything else hides it.
  void _onPointerHover(const PointerEvent& event);
  // Drops the live drawing gesture without a step (the stroke, its dots, its pointer and
  // quick-shape hold), then every pointer the canvas knew of.
  void _resetLiveDrawingGesture();
  void _clearPointerSession();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
