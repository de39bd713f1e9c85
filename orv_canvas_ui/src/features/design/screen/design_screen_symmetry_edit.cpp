#include "orv_canvas_ui/src/features/design/screen/design_screen_symmetry_edit.h"

namespace orv::ui {

bool DesignScreenSymmetryEdit::_onSymmetryEditPointerDown(const PointerEvent&, QPointF) {
  // No handle can be grabbed until the handles are drawn on the canvas.
  return false;
}

bool DesignScreenSymmetryEdit::_onSymmetryEditPointerMove(const PointerEvent& event, QPointF) {
  return s_._symmetryDragHandle.has_value() && s_._drawingPointerId == event.pointer;
}

}  // namespace orv::ui
