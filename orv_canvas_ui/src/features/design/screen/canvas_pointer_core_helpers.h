#pragma once

// Pointer rules shared by the down, move and up sides: whether a pen is down, whether the
// cluster moved the view, and the cancel of a pointer.

#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

// A release at most this far from its press is a text tap; a text tap candidate whose
// pointer travels farther is forgotten.
inline constexpr double kTextTapTravel = 10.0;

class CanvasPointerCoreHelpers {
 public:
  explicit CanvasPointerCoreHelpers(DesignScreenState& state) : s_(state) {}

  // A pen-like pointer is among the active ones.
  bool _isStylusActive() const;
  // Against the given start view, or the cluster's when none is given.
  bool _clusterMovedCanvas(const std::optional<ViewMatrix>& startView = std::nullopt) const;
  // Ends everything the pointer was doing; a stroke it drew is dropped and no finger
  // gesture fires.
  void _onPointerCancel(const PointerEvent& event);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
