#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::metal {

namespace {
// Class-wide: one process, one engine channel.
std::shared_ptr<BinaryMessenger>& hostSlot() {
  static std::shared_ptr<BinaryMessenger> host;
  return host;
}
}  // namespace

void MetalCanvasController::usaNativoInterno(std::shared_ptr<BinaryMessenger> host) {
  hostSlot() = std::move(host);
}

const std::shared_ptr<BinaryMessenger>& MetalCanvasController::nativoInterno() {
  return hostSlot();
}

}  // namespace orv::metal
