#include "zr_design/src/core/api/api_url_policy.h"

#include <QUrl>

#ifndef ZR_PRODUCTION_API_BASE_URL
#define ZR_PRODUCTION_API_BASE_URL "https://api.velmora.design"
#endif

namespace zr {
namespace {

QString withoutOneTrailingSlash(QString text) {
  if (text.endsWith(QLatin1Char('/'))) text.chop(1);
  return text;
}

}  // namespace

QString productionApiBaseUrl() {
  return QStringLiteral(ZR_PRODUCTION_API_BASE_URL);
}

QString normalizeCanvasApiBaseUrl(const QString& text, const QString& production) {
  const QString trimmed = text.trimmed();
  const QUrl url(trimmed, QUrl::StrictMode);
  if (trimmed.isEmpty() || !url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
    return production;
  return withoutOneTrailingSlash(trimmed);
}

bool isProductionCanvasApiUrl(const QString& text, const QString& production) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return false;
  const QUrl url(withoutOneTrailingSlash(trimmed), QUrl::StrictMode);
  return url.isValid() && url.scheme() == QLatin1String("https") &&
         url.host().compare(QUrl(production).host(), Qt::CaseInsensitive) == 0;
}

bool isAllowedOrvApiBaseUrlForLink(const QString& text, const QString& production) {
  return isProductionCanvasApiUrl(text, production);
}

QString enforceCanvasApiBaseUrlForRelease(const QString& text, const QString& production) {
  const QString normalized = normalizeCanvasApiBaseUrl(text, production);
  return isProductionCanvasApiUrl(normalized, production) ? normalized : production;
}

}  // namespace zr
