#include "orv_canvas_ui/src/storage/cloud/copia_sicurezza.h"

#include "platform/src/logger.h"
#include "platform/src/preferences.h"

namespace orv::ui {

CopiaSicurezza& CopiaSicurezza::instance() {
  static CopiaSicurezza copia;
  return copia;
}

bool CopiaSicurezza::supportata(const QString&) {
  return false;
}

std::vector<QString> CopiaSicurezza::offribili(const QString&) const {
  return {};
}

QString CopiaSicurezza::scelta(const Preferences& store) {
  if (!cached_) {
    const std::optional<QString> stored = store.getString(QString::fromLatin1(kCopiaKey));
    cached_ = stored && supportata(*stored) ? *stored : QStringLiteral("none");
  }
  return *cached_;
}

void CopiaSicurezza::imposta(const QString& id, Preferences& store) {
  cached_ = supportata(id) ? id : QStringLiteral("none");
  avviso.setValue(std::nullopt);
  const Status written = store.setString(QString::fromLatin1(kCopiaKey), *cached_);
  if (!written.ok())
    Logger::instance().print(QStringLiteral("[copia] scelta non salvata: ") + written.error());
}

}  // namespace orv::ui
