#pragma once

// The in-canvas caret field's screen box as the canvas reads it: the field publishes its box
// while it is open; the editor only clears what the field left once the caret is closed,
// and gives the pointer in the same global coordinates, so the canvas can tell a press
// inside the field from a tap outside it.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenScatolaEditor {
 public:
  explicit DesignScreenScatolaEditor(DesignScreenState& state) : s_(state) {}

  // While no caret is open, the bridge holds no box and no open field.
  void _togliScatolaSeChiuso(DesignScreenBridge& bridge) const;
  void _togliScatolaSeChiuso() const;
  // The canvas pointer's position in global coordinates.
  QPointF _globaleDelPuntatore(const PointerEvent& event) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
