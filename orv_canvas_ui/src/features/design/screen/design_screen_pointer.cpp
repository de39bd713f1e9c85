#include "orv_canvas_ui/src/features/design/screen/design_screen_pointer.h"

namespace orv::ui {

void DesignScreenPointer::_onPointerDown(const PointerEvent&) {}

void DesignScreenPointer::_onPointerMove(const PointerEvent&) {}

void DesignScreenPointer::_onPointerUp(const PointerEvent&) {}

void DesignScreenPointer::_onPointerHover(const PointerEvent&) {}

void DesignScreenPointer::_onPointerCancel(const PointerEvent&) {}

void DesignScreenPointer::_clearHoverCursor() {
  s_._hoverCursor.setValue(std::nullopt);
}

}  // namespace orv::ui
