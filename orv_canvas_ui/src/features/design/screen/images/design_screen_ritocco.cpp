#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"

namespace orv::ui {

bool DesignScreenRitocco::_ritoccoGiu(const PointerEvent&) {
  // The brush takes pointers once retouching paints on the canvas.
  return false;
}

bool DesignScreenRitocco::_ritoccoMuovi(const PointerEvent&) {
  return false;
}

}  // namespace orv::ui
