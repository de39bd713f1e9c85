#include "zr_design/src/core/api/api_di_sviluppo.h"

#include <QSslCertificate>
#include <QUrl>

#include "platform/src/base/logger.h"

namespace zr {
namespace {

const QString kBaseVar = QStringLiteral("ZR_DESIGN_API_BASE_URL");
const QString kCaVar = QStringLiteral("ZR_DESIGN_API_CA_FILE");

void log(const QString& message) {
  orv::logLine(u"ZR Design: ", message);
}

std::optional<QSslConfiguration> fiduciaDalFile(const QString& path) {
  const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
  if (certificates.isEmpty()) {
    log(kCaVar + QStringLiteral(" holds no certificate: ") + path);
    return std::nullopt;
  }
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  QList<QSslCertificate> trusted = ssl.caCertificates();
  trusted.append(certificates);
  ssl.setCaCertificates(trusted);
  return ssl;
}

}  // namespace

std::optional<ApiDiSviluppo> apiDallAmbiente(const QProcessEnvironment& environment) {
  QString base = environment.value(kBaseVar).trimmed();
  if (base.isEmpty()) return std::nullopt;
  if (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QUrl url(base, QUrl::StrictMode);
  // Credentials travel to this address: only over TLS, as to production.
  if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
    log(kBaseVar + QStringLiteral(" ignored (an https address is needed): ") + base);
    return std::nullopt;
  }
  ApiDiSviluppo api{base, std::nullopt};
  const QString caFile = environment.value(kCaVar).trimmed();
  if (!caFile.isEmpty()) api.ssl = fiduciaDalFile(caFile);
  log(QStringLiteral("back end from ") + kBaseVar + QStringLiteral(": ") + base);
  return api;
}

}  // namespace zr
