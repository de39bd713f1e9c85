#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"

#include <exception>
#include <memory>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

QCoro::Task<QByteArray> _downloadNetworkBytes(DesignScreenState& state, QString url) {
  ProviderContainer* container = state._container();
  std::shared_ptr<CanvasApi> api;
  try {
    if (container) api = container->read(canvasApiProvider);
  } catch (const std::exception&) {
    // No back end is configured: the plain session below serves the download.
    api.reset();
  }
  // Without the back end nothing may carry a credential: a plain session serves the rest.
  std::unique_ptr<HttpSession> plain = api ? nullptr : std::make_unique<HttpSession>(HttpSessionOptions{});
  HttpSession& session = api ? api->mainSession() : *plain;
  auto download = downloadCanvasAuthenticatedBytes(session, url);
  QByteArray bytes = co_await std::move(download);
  co_return bytes;
}

QCoro::Task<std::optional<QImage>> _loadNetworkImage(DesignScreenState& state, QString url) {
  if (url.isEmpty()) co_return std::nullopt;
  try {
    auto download = _downloadNetworkBytes(state, url);
    const QByteArray bytes = co_await std::move(download);
    co_return decodeImageForTier(bytes, state._exportTierOrDefault());
  } catch (const ImageDecodeError&) {
    Logger::instance().print(QStringLiteral("[design_images] immagine non decodificabile: ") + url);
  } catch (const std::exception& e) {
    Logger::instance().print(QStringLiteral("[design_images] immagine non caricata (%1): %2")
                                 .arg(url, QString::fromUtf8(e.what())));
  }
  co_return std::nullopt;
}

}  // namespace orv::ui
