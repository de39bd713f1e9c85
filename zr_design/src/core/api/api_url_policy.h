#pragma once

// Which back-end roots the client accepts: only https on the production host.

#include <QString>

namespace zr {

// The production root of the back end, a build setting: https, no trailing slash.
QString productionApiBaseUrl();

// Trimmed, one trailing "/" removed; anything without a scheme and host is production.
QString normalizeCanvasApiBaseUrl(const QString& text, const QString& production);
// https on the production host (case ignored); port and path are not tested.
bool isProductionCanvasApiUrl(const QString& text, const QString& production);
bool isAllowedOrvApiBaseUrlForLink(const QString& text, const QString& production);
// The normalised root when it is on production, else production.
QString enforceCanvasApiBaseUrlForRelease(const QString& text, const QString& production);

}  // namespace zr
