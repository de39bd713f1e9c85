#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_memoria.h"

#include <optional>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

bool& memoriaLetta() {
  static bool value = false;
  return value;
}

void logAstuccio(const QString& line) {
  Logger::instance().print(QStringLiteral("[astuccio] ") + line);
}

// A list read from the preferences (empty when absent); none, with the error logged, when
// it could not be read.
std::optional<QStringList> leggiLista(TenantPrefs& prefs, const char* key) {
  const TenantRead<QStringList> read = prefs.getStringList(QString::fromLatin1(key));
  if (read.status.ok()) return read.value.value_or(QStringList());
  logAstuccio(QStringLiteral("lettura recenti/preferiti non riuscita: ") + read.status.error());
  return std::nullopt;
}

}  // namespace

QStringList astuccioConRecente(const QStringList& recenti, const QString& id) {
  if (id.isEmpty()) return recenti;
  QStringList next{id};
  for (const QString& other : recenti)
    if (other != id && next.size() < AstuccioMemoria::kRecentiMassimi) next << other;
  return next;
}

ValueNotifier<QStringList>& AstuccioMemoria::recenti() {
  static auto* const value = new ValueNotifier<QStringList>();
  return *value;
}

ValueNotifier<QStringList>& AstuccioMemoria::preferiti() {
  static auto* const value = new ValueNotifier<QStringList>();
  return *value;
}

void AstuccioMemoria::carica(TenantPrefs* prefs) {
  if (memoriaLetta() || !prefs) return;
  memoriaLetta() = true;
  // A list read before a failed one stays; the other keeps what it held.
  const std::optional<QStringList> recent = leggiLista(*prefs, kRecentiKey);
  if (!recent) return;
  recenti().setValue(*recent);
  const std::optional<QStringList> favourites = leggiLista(*prefs, kPreferitiKey);
  if (!favourites) return;
  QStringList set;
  for (const QString& id : *favourites)
    if (!set.contains(id)) set << id;
  preferiti().setValue(set);
}

bool AstuccioMemoria::caricata() {
  return memoriaLetta();
}

void AstuccioMemoria::usato(TenantPrefs* prefs, const QString& brushId) {
  carica(prefs);
  const QStringList next = astuccioConRecente(recenti().value(), brushId);
  if (next == recenti().value()) return;
  recenti().setValue(next);
  _salva(prefs, kRecentiKey, next);
}

void AstuccioMemoria::togli(TenantPrefs* prefs, const QString& brushId) {
  carica(prefs);
  if (recenti().value().contains(brushId)) {
    QStringList next = recenti().value();
    next.removeAll(brushId);
    recenti().setValue(next);
    _salva(prefs, kRecentiKey, next);
  }
  if (preferiti().value().contains(brushId)) {
    QStringList next = preferiti().value();
    next.removeAll(brushId);
    preferiti().setValue(next);
    _salva(prefs, kPreferitiKey, next);
  }
}

void AstuccioMemoria::cambiaPreferito(TenantPrefs* prefs, const QString& brushId) {
  carica(prefs);
  QStringList next = preferiti().value();
  if (next.contains(brushId))
    next.removeAll(brushId);
  else
    next << brushId;
  preferiti().setValue(next);
  _salva(prefs, kPreferitiKey, next);
}

void AstuccioMemoria::_salva(TenantPrefs* prefs, const char* key, const QStringList& value) {
  if (!prefs) return;
  if (const Status written = prefs->setStringList(QString::fromLatin1(key), value); !written.ok())
    logAstuccio(QStringLiteral("salvataggio ") + QString::fromLatin1(key) +
                QStringLiteral(" non riuscito: ") + written.error());
}

void AstuccioMemoria::_azzera() {
  memoriaLetta() = false;
  recenti().setValue({});
  preferiti().setValue({});
}

}  // namespace orv::ui
