#pragma once

// The TLS settings under which a Qt client trusts one stand-in's certificate, and only it.
// Header-only, so the stand-in library itself does not need Qt.

#include <QSslCertificate>
#include <QSslConfiguration>

#include "tools/backend_standin/backend_standin.h"

namespace standin {

inline QSslConfiguration trusting(const BackendStandin& server) {
  QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
  ssl.setCaCertificates(QSslCertificate::fromData(QByteArray::fromStdString(server.certificatePem())));
  return ssl;
}

}  // namespace standin
