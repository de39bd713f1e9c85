#include "orv_metal_canvas/src/zr_metal_canvas_flag.h"

#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::metal {

bool zrMetalCanvasSupported() {
  return MetalCanvasController::nativoInterno() && MetalCanvasController::isSupported();
}

}  // namespace orv::metal
