#include "orv_canvas_ui/src/host/canvas_host_config.h"

#include <stdexcept>

namespace orv::ui {

const Provider<CanvasHostConfig> canvasHostConfigProvider([](ProviderRef&) -> CanvasHostConfig {
  throw std::logic_error("canvasHostConfigProvider read without a host configuration");
});

}  // namespace orv::ui
