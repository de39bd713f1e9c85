#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const Clock*& clockSlot() {
  static const Clock* clock = nullptr;
  return clock;
}

std::int64_t nowMicros() {
  if (clockSlot()) return clockSlot()->nowMicros();
  static const SystemClock system;
  return system.nowMicros();
}

// The stored text of a preference, none when absent or empty; a failed read throws.
std::optional<Json> readJson(TenantPrefs& prefs, const char* key) {
  const TenantRead<QString> read = prefs.getString(QString::fromLatin1(key));
  if (!read.status) throw std::runtime_error(read.status.error().toStdString());
  if (!read.value || read.value->isEmpty()) return std::nullopt;
  std::optional<Json> decoded = parseJson(read.value->toStdString());
  if (!decoded) throw std::runtime_error(std::string(key) + " is not JSON");
  return decoded;
}

QString text(const Json& value) {
  return QString::fromStdString(value.get<std::string>());
}

std::vector<PennelloMio> readCopies(const Json& list) {
  std::vector<PennelloMio> copies;
  std::set<QString> seen;
  for (const Json& element : list) {
    if (!element.is_object()) continue;
    const auto id = element.find("id");
    const auto nome = element.find("nome");
    if (id == element.end() || !id->is_string() || nome == element.end() || !nome->is_string()) continue;
    const QString ownId = text(*id);
    if (!ePennelloMio(ownId) || !seen.insert(ownId).second) continue;
    copies.push_back({ownId, text(*nome)});
  }
  return copies;
}

void registerCopy(const QString& id, const QString& nome, const StampBrushPtr& from) {
  StampBrush::Changes changes;
  changes.id = id;
  changes.name = nome;
  BrushRegistry::instance().registerBrush(from->copyWith(changes));
}

// The source's base settings under the new id in every per-brush map; the general curve
// stays as it is.
void copiaImpostazioni(const QString& from, const QString& to) {
  ImpostazioniBasePennello& base = ImpostazioniBasePennello::instance();
  Json all = base.comeJson();
  const std::string source = from.toStdString();
  for (auto& [key, map] : all.items()) {
    if (!map.is_object()) continue;
    const auto entry = map.find(source);
    if (entry == map.end()) continue;
    // A copy first: adding a key may move the object's entries.
    Json value = *entry;
    map[to.toStdString()] = std::move(value);
  }
  base.daJson(all);
  base.salva();
}

}  // namespace

bool puoDuplicare(const QString& brushId) {
  if (!BrushRegistry::instance().byId(brushId)) return false;
  const QString origin = pennelloDiOrigine(brushId);
  if (origin.startsWith(QLatin1String("pen.tip.")) || origin.startsWith(QLatin1String("machine.")))
    return false;
  return origin != QLatin1String("stamp.secchiello") && origin != QLatin1String("stamp.sfumino") &&
         origin != QLatin1String("vector.classic");
}

QString PennelloMio::origine() const {
  return pennelloDiOrigine(id);
}

ValueNotifier<std::vector<PennelloMio>>& PennelliMiei::copie() {
  static auto* const value = new ValueNotifier<std::vector<PennelloMio>>();
  return *value;
}

ValueNotifier<QMap<QString, QString>>& PennelliMiei::cartelle() {
  static auto* const value = new ValueNotifier<QMap<QString, QString>>();
  return *value;
}

void PennelliMiei::carica(TenantPrefs& prefs) {
  try {
    std::vector<PennelloMio> copies;
    if (const std::optional<Json> list = readJson(prefs, kCopieKey); list && list->is_array())
      copies = readCopies(*list);
    copie().setValue(copies);
    BrushRegistry& registry = BrushRegistry::instance();
    for (const PennelloMio& own : copies) {
      if (registry.byId(own.id)) continue;
      if (const StampBrushPtr origin = registry.byId(own.origine())) registerCopy(own.id, own.nome, origin);
    }
    QMap<QString, QString> folders;
    if (const std::optional<Json> map = readJson(prefs, kCartelleKey); map && map->is_object()) {
      for (const auto& [id, folder] : map->items()) {
        if (!folder.is_string()) continue;
        const QString name = text(folder).trimmed();
        if (!name.isEmpty()) folders.insert(QString::fromStdString(id), name);
      }
    }
    cartelle().setValue(folders);
  } catch (const std::exception& e) {
    logLine(u"[pennelli miei] ", QStringLiteral("illeggibili: ") + QString::fromUtf8(e.what()));
  }
}

std::optional<QString> PennelliMiei::duplica(TenantPrefs& prefs, const QString& sourceId,
                                             const QString& nome) {
  BrushRegistry& registry = BrushRegistry::instance();
  const StampBrushPtr source = registry.byId(sourceId);
  if (!source) return std::nullopt;
  QString id = pennelloDiOrigine(sourceId) + QStringLiteral("#mio") + QString::number(nowMicros());
  while (registry.byId(id)) id += QStringLiteral("-1");
  registerCopy(id, nome, source);
  std::vector<PennelloMio> copies = copie().value();
  copies.push_back({id, nome});
  copie().setValue(std::move(copies));
  if (const auto folder = cartelle().value().find(sourceId); folder != cartelle().value().end())
    spostaInCartella(prefs, id, *folder, false);
  copiaImpostazioni(sourceId, id);
  _salva(prefs);
  return id;
}

void PennelliMiei::rinomina(TenantPrefs& prefs, const QString& brushId, const QString& nome) {
  const QString name = nome.trimmed();
  if (name.isEmpty() || !ePennelloMio(brushId)) return;
  BrushRegistry& registry = BrushRegistry::instance();
  if (const StampBrushPtr brush = registry.byId(brushId)) registerCopy(brushId, name, brush);
  std::vector<PennelloMio> copies = copie().value();
  for (PennelloMio& own : copies)
    if (own.id == brushId) own.nome = name;
  copie().setValue(std::move(copies));
  _salva(prefs);
}

void PennelliMiei::spostaInCartella(TenantPrefs& prefs, const QString& brushId,
                                    const std::optional<QString>& cartella, bool salva) {
  QMap<QString, QString> folders = cartelle().value();
  const QString name = cartella ? cartella->trimmed() : QString();
  if (name.isEmpty()) {
    folders.remove(brushId);
  } else {
    folders.insert(brushId, name);
  }
  cartelle().setValue(std::move(folders));
  if (salva) _salva(prefs);
}

void PennelliMiei::elimina(TenantPrefs& prefs, const QString& brushId) {
  if (!ePennelloMio(brushId)) return;
  BrushRegistry::instance().removeById(brushId);
  std::vector<PennelloMio> copies = copie().value();
  std::erase_if(copies, [&](const PennelloMio& own) { return own.id == brushId; });
  copie().setValue(std::move(copies));
  spostaInCartella(prefs, brushId, std::nullopt, false);
  _salva(prefs);
}

QStringList PennelliMiei::nomiCartelle() {
  QStringList names;
  for (const QString& folder : cartelle().value())
    if (!names.contains(folder)) names.push_back(folder);
  std::sort(names.begin(), names.end());
  return names;
}

void PennelliMiei::_salva(TenantPrefs& prefs) {
  Json list = Json::array();
  for (const PennelloMio& own : copie().value())
    list.push_back(Json{{"id", own.id.toStdString()}, {"nome", own.nome.toStdString()}});
  Json folders = Json::object();
  for (auto it = cartelle().value().cbegin(); it != cartelle().value().cend(); ++it)
    folders[it.key().toStdString()] = it.value().toStdString();
  for (const auto& [key, value] : {std::pair{kCopieKey, &list}, std::pair{kCartelleKey, &folders}}) {
    const Status written =
        prefs.setString(QString::fromLatin1(key), QString::fromStdString(dumpJson(*value)));
    if (!written) {
      logLine(u"[pennelli miei] ", QStringLiteral("non salvati: ") + written.error());
      return;
    }
  }
}

void PennelliMiei::_useClock(const Clock* clock) {
  clockSlot() = clock;
}

void PennelliMiei::_azzera() {
  copie().setValue({});
  cartelle().setValue({});
}

}  // namespace orv::ui
