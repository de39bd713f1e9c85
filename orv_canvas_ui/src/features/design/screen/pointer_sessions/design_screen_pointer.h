#pragma once

// The canvas listener's entry points into the editor: every pointer report of the canvas
// area arrives here and runs through the down, move and up sessions.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

class DesignScreenPointer {
 public:
  explicit DesignScreenPointer(DesignScreenState& state) : s_(state) {}

  void _onPointerDown(const PointerEvent& event);
  void _onPointerMove(const PointerEvent& event);
  // After the up, the sharp-ink overlay is armed again once no pointer is left.
  void _onPointerUp(const PointerEvent& event);
  void _onPointerHover(const PointerEvent& event);
  void _onPointerCancel(const PointerEvent& event);
  // The mouse left the canvas: the hover ring goes.
  void _clearHoverCursor();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
