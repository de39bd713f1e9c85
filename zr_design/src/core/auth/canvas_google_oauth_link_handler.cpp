#include "zr_design/src/core/auth/canvas_google_oauth_link_handler.h"

#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace zr {

CanvasGoogleOAuthLinkHandler& CanvasGoogleOAuthLinkHandler::instance() {
  static CanvasGoogleOAuthLinkHandler handler;
  return handler;
}

void CanvasGoogleOAuthLinkHandler::unsubscribe() {
  if (_links && _sub) _links->unlisten(_sub);
  _sub = 0;
  _links.reset();
}

void CanvasGoogleOAuthLinkHandler::start(std::shared_ptr<orv::DeepLinkSource> links, Callback onCallback) {
  _onCallback = std::move(onCallback);
  unsubscribe();
  _links = std::move(links);
  if (!_links) return;
  if (const std::optional<QUrl>& initial = _links->initialLink()) handleUri(*initial);
  _sub = _links->listen([this](const QUrl& link) { handleUri(link); });
}

void CanvasGoogleOAuthLinkHandler::handleUri(const QUrl& link) {
  const std::optional<orv::Json> parsed = parseCanvasGoogleOAuthCallback(link);
  if (!parsed) {
    if (isCanvasGoogleOAuthCallbackUri(link))
      orv::logLine(u"oauth_callback_scartato: ", QStringLiteral("formato non valido o legacy"));
    return;
  }
  const std::optional<GoogleOAuthCallbackAccettato> accepted = pending.accetta(*parsed);
  if (!accepted) {
    orv::logLine(u"oauth_callback_scartato: ", pending.ultimoScarto.value_or(QString()));
    return;
  }
  if (_onCallback) _onCallback(*accepted);
}

void CanvasGoogleOAuthLinkHandler::dispose() {
  unsubscribe();
  _onCallback = nullptr;
  pending.annulla();
}

}  // namespace zr
