#include "orv_canvas_ui/src/host/canvas_host_config.h"

#include <stdexcept>

namespace orv::ui {

#ifndef ORV_DRIVE_OAUTH_CLIENT_ID
#define ORV_DRIVE_OAUTH_CLIENT_ID "81736052914-qwtrmzexvbgfu2ya5hd1ecw7nsjlpt9o.apps.googleusercontent.com"
#endif

QString canvasEmbeddingText(CanvasEmbedding) {
  return QStringLiteral("CanvasEmbedding.standalone");
}

QString canvasDriveOAuthClientId() {
  return QStringLiteral(ORV_DRIVE_OAUTH_CLIENT_ID);
}

CanvasHostConfig CanvasHostConfig::standalone(
    std::shared_ptr<CanvasApi> api, QString lang,
    std::function<QCoro::Task<std::optional<QString>>()> claimSourceToken,
    CanvasSectionBuilder buildSystemSection, CanvasSectionBuilder buildAccountSection, bool devTools) {
  CanvasHostConfig config;
  config.lang = std::move(lang);
  config.api = std::move(api);
  config.callbacks.buildSystemSection = std::move(buildSystemSection);
  config.callbacks.buildAccountSection = std::move(buildAccountSection);
  config.callbacks.claimSourceToken = std::move(claimSourceToken);
  config.callbacks.driveOAuthClientId = canvasDriveOAuthClientId();
  config.chrome = CanvasHostChrome{true, true, devTools};
  return config;
}

const Provider<CanvasHostConfig> canvasHostConfigProvider([](ProviderRef&) -> CanvasHostConfig {
  throw std::logic_error(
      "canvasHostConfigProvider has no value: the host app must override it. Provide a standalone or "
      "embedded "
      "host configuration through the provider container's overrides.");
});

}  // namespace orv::ui
