#pragma once

// The back end of a developer run: its root and the certificate to trust, taken from the
// environment ("ZR_DESIGN_API_BASE_URL", "ZR_DESIGN_API_CA_FILE") in place of the build
// setting, so the studio can talk to a local stand-in.

#include <QProcessEnvironment>
#include <QSslConfiguration>
#include <QString>
#include <optional>

namespace zr {

struct ApiDiSviluppo {
  // https with a host, no trailing slash.
  QString baseUrl;
  // The system's trust plus the file's certificates; none without a usable file.
  std::optional<QSslConfiguration> ssl;
};

// None when the root is absent or not https with a host (the build setting then holds);
// every decision is logged, the address included.
std::optional<ApiDiSviluppo> apiDallAmbiente(const QProcessEnvironment& environment);

}  // namespace zr
