#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/frame_scheduler_provider.h"

namespace orv::ui {

namespace {

template <typename Controller>
std::shared_ptr<Controller> makeSessionController(ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  auto controller = std::make_shared<Controller>(ref.read(frameSchedulerProvider));
  controller->build();
  ref.onDispose([weak = std::weak_ptr<Controller>(controller)] {
    if (auto c = weak.lock()) c->markDisposed();
  });
  return controller;
}

}  // namespace

const NotifierProvider<ToolController> toolStateProvider(makeSessionController<ToolController>);
const NotifierProvider<ChromeController> chromeStateProvider(makeSessionController<ChromeController>);

const Provider<std::shared_ptr<ViewportController>> viewportControllerProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  auto controller = std::make_shared<ViewportController>();
  ref.onDispose([controller] { controller->dispose(); });
  return controller;
});

}  // namespace orv::ui
