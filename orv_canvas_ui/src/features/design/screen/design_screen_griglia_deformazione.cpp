#include "orv_canvas_ui/src/features/design/screen/design_screen_griglia_deformazione.h"

namespace orv::ui {

bool DesignScreenGrigliaDeformazione::_grigliaGiu(const PointerEvent&, QPointF) {
  // No grid point can be grabbed until the grid is shown on the canvas.
  return false;
}

bool DesignScreenGrigliaDeformazione::_grigliaMuovi(const PointerEvent&) {
  return false;
}

}  // namespace orv::ui
