#include "zr_design/src/core/api/drive_di_sviluppo.h"

#include <QUrl>

#include "platform/src/base/logger.h"

namespace zr {

std::optional<DriveDiSviluppo> driveDallAmbiente(const QProcessEnvironment& environment) {
  const QString baseVar = QStringLiteral("ZR_DESIGN_DRIVE_BASE_URL");
  QString base = environment.value(baseVar).trimmed();
  if (base.isEmpty()) return std::nullopt;
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QUrl url(base, QUrl::StrictMode);
  const bool loopback = url.scheme() == QLatin1String("http") && (url.host() == QLatin1String("127.0.0.1") ||
                                                                  url.host() == QLatin1String("localhost"));
  if (!url.isValid() || url.host().isEmpty() || (url.scheme() != QLatin1String("https") && !loopback)) {
    orv::logLine(u"ZR Design: ", baseVar + QStringLiteral(" ignored (https, or http on 127.0.0.1): ") + base);
    return std::nullopt;
  }
  DriveDiSviluppo drive;
  drive.hosts.autorizzazione = base;
  drive.hosts.token = base;
  drive.hosts.api = base;
  drive.clientId = environment.value(QStringLiteral("ZR_DESIGN_DRIVE_CLIENT_ID")).trimmed();
  orv::logLine(u"ZR Design: ", QStringLiteral("Google Drive from ") + baseVar + QStringLiteral(": ") + base);
  return drive;
}

}  // namespace zr
