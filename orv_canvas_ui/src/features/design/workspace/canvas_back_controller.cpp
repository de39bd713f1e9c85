#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"

#include <algorithm>

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

CanvasBackController::Step CanvasBackController::registerOverlay(Step onBack) {
  const std::uint64_t id = nextId_++;
  overlays_.push_back({id, std::move(onBack)});
  return [this, id, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    std::erase_if(overlays_, [id](const VoceOverlay& v) { return v.id == id; });
  };
}

bool CanvasBackController::_closeTopOverlay() {
  if (overlays_.empty()) return false;
  Step onBack = std::move(overlays_.back().onBack);
  overlays_.pop_back();
  if (onBack) onBack();
  return true;
}

const Provider<std::shared_ptr<CanvasBackController>> canvasBackControllerProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<CanvasBackController>();
});

}  // namespace orv::ui
