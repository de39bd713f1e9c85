#pragma once

// The canvas listener's entry points into the editor: every pointer report of the canvas
// area arrives here. The pointer sessions behind them are not in yet, so each declines
// (does nothing) apart from the few steps that need no session.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/pointer_event.h"

namespace orv::ui {

class DesignScreenPointer {
 public:
  explicit DesignScreenPointer(DesignScreenState& state) : s_(state) {}

  void _onPointerDown(const PointerEvent& event);
  void _onPointerMove(const PointerEvent& event);
  void _onPointerUp(const PointerEvent& event);
  void _onPointerHover(const PointerEvent& event);
  void _onPointerCancel(const PointerEvent& event);
  // The mouse left the canvas: the hover ring goes.
  void _clearHoverCursor();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
