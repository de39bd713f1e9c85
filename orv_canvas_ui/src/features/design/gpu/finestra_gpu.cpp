#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"

#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {

// The host is started once and routed in at once, so a routed channel means it runs.
bool finestraGpuDisponibile() {
  return metal::MetalCanvasController::nativoInterno() != nullptr;
}

}  // namespace orv::ui
