#include "orv_canvas_ui/src/features/design/screen/design_screen_object_select_pointer.h"

namespace orv::ui {

bool DesignScreenObjectSelectPointer::_handleObjectSelectPointerDown(const PointerEvent&, QPointF) {
  // The press is the select tool's either way; the handles take it once they are drawn.
  return false;
}

}  // namespace orv::ui
