#include "orv_canvas_ui/src/host/canvas_host_providers.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/json/json.h"

namespace orv::ui {
const Provider<std::shared_ptr<CanvasApi>> canvasApiProvider([](ProviderRef& ref) {
  return ref.watch(canvasHostConfigProvider).api;
});

const NotifierProvider<HostState<std::optional<CanvasTenancy>>> canvasTenancyProvider([](ProviderRef&) {
  return std::make_shared<HostState<std::optional<CanvasTenancy>>>(std::nullopt);
});

const NotifierProvider<HostState<QString>> designSelectedStyleProvider =
    scopedState(QStringLiteral("fineline"));
const NotifierProvider<HostState<Json>> designGeneratedImagesProvider([](ProviderRef& ref) {
  ref.watch(canvasApiProvider);
  return std::make_shared<HostState<Json>>(Json::array());
});
const NotifierProvider<HostState<std::optional<QString>>> pendingDesignUrlProvider =
    scopedState<std::optional<QString>>(std::nullopt);
const NotifierProvider<HostState<std::optional<QString>>> linkedDesignHostStudioIdProvider =
    scopedState<std::optional<QString>>(std::nullopt);
const NotifierProvider<HostState<std::optional<QString>>> linkedDesignClientIdProvider =
    scopedState<std::optional<QString>>(std::nullopt);
const NotifierProvider<HostState<std::optional<QString>>> preferredStencilCameraModeProvider =
    scopedState<std::optional<QString>>(std::nullopt);
const NotifierProvider<HostState<bool>> pendingDesignScuolaProvider = scopedState(false);

}  // namespace orv::ui
