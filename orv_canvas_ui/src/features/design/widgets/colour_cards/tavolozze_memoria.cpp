#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"

#include <QStringList>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

bool& loaded() {
  static bool value = false;
  return value;
}

const Clock*& clockSlot() {
  static const Clock* clock = nullptr;
  return clock;
}

void log(const QString& line) {
  Logger::instance().print(QStringLiteral("[tavolozze] ") + line);
}

void readStore(TenantPrefs& prefs) {
  const TenantRead<QStringList> ultimi =
      prefs.getStringList(QString::fromLatin1(TavolozzeMemoria::kUltimiKey));
  if (!ultimi.status.ok()) throw std::runtime_error(ultimi.status.error().toStdString());
  if (ultimi.value) {
    std::vector<quint32> colori;
    for (const QString& code : *ultimi.value)
      if (const std::optional<quint32> c = coloreDaCodice(code)) colori.push_back(*c);
    TavolozzeMemoria::ultimi().setValue(std::move(colori));
  }
  const TenantRead<QString> text = prefs.getString(QString::fromLatin1(TavolozzeMemoria::kTavolozzeKey));
  if (!text.status.ok()) throw std::runtime_error(text.status.error().toStdString());
  if (!text.value) return;
  const std::optional<Json> list = parseJson(text.value->toStdString());
  if (!list) throw std::runtime_error("JSON non valido");
  if (!list->is_array()) return;
  std::vector<Tavolozza> tavolozze;
  for (const Json& element : *list)
    if (std::optional<Tavolozza> t = Tavolozza::daJson(element)) tavolozze.push_back(std::move(*t));
  TavolozzeMemoria::tavolozze().setValue(std::move(tavolozze));
}

}  // namespace

ValueNotifier<std::vector<Tavolozza>>& TavolozzeMemoria::tavolozze() {
  static auto* const value = new ValueNotifier<std::vector<Tavolozza>>(tavolozzeDiPartenza());
  return *value;
}

ValueNotifier<std::vector<quint32>>& TavolozzeMemoria::ultimi() {
  static auto* const value = new ValueNotifier<std::vector<quint32>>();
  return *value;
}

ValueNotifier<std::optional<QString>>& TavolozzeMemoria::nuova() {
  static auto* const value = new ValueNotifier<std::optional<QString>>();
  return *value;
}

void TavolozzeMemoria::carica(TenantPrefs* prefs) {
  if (loaded() || !prefs) return;
  loaded() = true;
  try {
    readStore(*prefs);
  } catch (const std::exception& error) {
    log(QStringLiteral("lettura non riuscita: ") + QString::fromUtf8(error.what()));
  }
}

bool TavolozzeMemoria::caricata() {
  return loaded();
}

void TavolozzeMemoria::usato(TenantPrefs* prefs, quint32 colore) {
  carica(prefs);
  const std::vector<quint32> next = conUltimoColore(ultimi().value(), colore);
  if (next == ultimi().value()) return;
  ultimi().setValue(next);
  if (!prefs) return;
  QStringList codes;
  for (const quint32 c : next) codes << codiceColore(c);
  if (const Status written = prefs->setStringList(QString::fromLatin1(kUltimiKey), codes); !written.ok())
    log(QStringLiteral("ultimi: ") + written.error());
}

void TavolozzeMemoria::aggiungi(TenantPrefs* prefs, Tavolozza tavolozza) {
  carica(prefs);
  nuova().setValue(tavolozza.id);
  std::vector<Tavolozza> lista = tavolozze().value();
  lista.push_back(std::move(tavolozza));
  _metti(prefs, std::move(lista));
}

void TavolozzeMemoria::cambia(TenantPrefs* prefs, const Tavolozza& tavolozza) {
  carica(prefs);
  std::vector<Tavolozza> lista = tavolozze().value();
  for (Tavolozza& t : lista)
    if (t.id == tavolozza.id) t = tavolozza;
  _metti(prefs, std::move(lista));
}

void TavolozzeMemoria::togli(TenantPrefs* prefs, const QString& id) {
  carica(prefs);
  std::vector<Tavolozza> lista = tavolozze().value();
  std::erase_if(lista, [&](const Tavolozza& t) { return t.id == id; });
  _metti(prefs, std::move(lista));
}

void TavolozzeMemoria::_metti(TenantPrefs* prefs, std::vector<Tavolozza> lista) {
  tavolozze().setValue(lista);
  if (!prefs) return;
  Json array = Json::array();
  for (const Tavolozza& t : lista) array.push_back(t.toJson());
  const Status written =
      prefs->setString(QString::fromLatin1(kTavolozzeKey), QString::fromStdString(array.dump()));
  if (!written.ok()) log(QStringLiteral("salvataggio: ") + written.error());
}

QString TavolozzeMemoria::nuovoId() {
  static const SystemClock system;
  const Clock& clock = clockSlot() ? *clockSlot() : system;
  return QStringLiteral("t") + QString::number(clock.nowMicros());
}

void TavolozzeMemoria::_useClock(const Clock* clock) {
  clockSlot() = clock;
}

void TavolozzeMemoria::_azzera() {
  loaded() = false;
  tavolozze().setValue(tavolozzeDiPartenza());
  ultimi().setValue({});
  nuova().setValue(std::nullopt);
}

}  // namespace orv::ui
