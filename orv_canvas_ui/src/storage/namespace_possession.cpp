#include "orv_canvas_ui/src/storage/namespace_possession.h"

#include <exception>
#include <optional>

#include "platform/src/logger.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

NamespaceMigration::PossessionProof& hook() {
  static NamespaceMigration::PossessionProof held;
  return held;
}

}  // namespace

void NamespaceMigration::setPossessionProof(PossessionProof proof) {
  hook() = std::move(proof);
}

bool NamespaceMigration::hasPossessionProof() {
  return static_cast<bool>(hook());
}

QCoro::Task<bool> NamespaceMigration::puoProporre(QString ns) {
  if (!ns.startsWith(QLatin1String("dev."))) co_return true;
  const PossessionProof proof = hook();
  if (!proof) co_return false;
  try {
    co_return co_await proof(ns);
  } catch (const std::exception& e) {
    logLine(u"[NamespaceMigration] ",
            QStringLiteral("prova di possesso fallita: ") + QString::fromUtf8(e.what()));
  }
  co_return false;
}

QCoro::Task<bool> provaPossessoDispositivo(bool hasDeviceToken, QString ns, const Preferences& store) {
  if (!hasDeviceToken) co_return false;
  const QString key = QString::fromLatin1(kNamespacePossessionsKey);
  const std::optional<Preferences::Value> stored = store.read(key);
  if (!stored) co_return false;
  const QStringList* list = std::get_if<QStringList>(&*stored);
  if (!list) {
    logLine(u"[NamespaceMigration] ", QStringLiteral("elenco dei possessi illeggibile: ") + key);
    co_return false;
  }
  co_return list->contains(ns);
}

}  // namespace orv::ui
