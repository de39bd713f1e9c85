#pragma once

// The installed version and build, the app headers every back-end session sends, and the
// app-too-old signal a 426 refusal raises.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/src/base/change_notifier.h"
#include "platform/src/http_session.h"

namespace zr {

struct VersioneLetta {
  QString versione;
  QString build;
};

class VersioneApp {
 public:
  static VersioneApp& instance();
  // The version and build number this build of the studio was made as.
  static VersioneLetta delPacchetto();

  // Reads the package information once (the first call); a failed or empty read
  // leaves the values unknown and is logged.
  void pronta();
  const std::optional<QString>& versione() const { return versione_; }
  const std::optional<QString>& build() const { return build_; }
  // "X-App-Name" always, the version and build only when known.
  orv::HttpHeaders intestazioni() const;

  // For tests: what the read answers (throws to fail), and forgetting what was read.
  void setReader(std::function<VersioneLetta()> reader);
  void resetForTest();

  // The minimum version the server asked for after refusing the app (empty when it
  // named none); none until then.
  orv::ValueNotifier<std::optional<QString>>& appTroppoVecchia() { return appTroppoVecchia_; }

 private:
  VersioneApp();
  std::function<VersioneLetta()> reader_;
  bool read_ = false;
  std::optional<QString> versione_, build_;
  orv::ValueNotifier<std::optional<QString>> appTroppoVecchia_;
};

std::optional<QString> versioneMinimaDalRifiuto(int status, const QByteArray& body,
                                                const std::vector<QByteArray>& minVersionHeader);
// "<version> (<engine tag>)".
QString versioneConMotore(const QString& version);

// Adds the app headers to every request of the session and watches its refusals.
orv::HttpSession& conVersioneApp(orv::HttpSession& session);

}  // namespace zr
