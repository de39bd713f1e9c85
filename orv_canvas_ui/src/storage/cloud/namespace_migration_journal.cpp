#include "orv_canvas_ui/src/storage/cloud/namespace_migration_journal.h"

#include <algorithm>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

struct JournalStateName {
  NamespaceMigrationState state;
  const char* wire;
  const char* name;
};

constexpr std::array<JournalStateName, 5> kJournalStates{{
    {NamespaceMigrationState::plan, "PLAN", "plan"},
    {NamespaceMigrationState::moveDirs, "MOVE_DIRS", "moveDirs"},
    {NamespaceMigrationState::mergePrefs, "MERGE_PREFS", "mergePrefs"},
    {NamespaceMigrationState::seal, "SEAL", "seal"},
    {NamespaceMigrationState::done, "DONE", "done"},
}};

QString journalText(const Json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? QString() : namespaceJsonText(*it);
}

// The list under the key: empty when absent or null, refused when of another kind.
const Json& journalList(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return empty;
  if (!it->is_array()) throw std::invalid_argument(std::string("giornale: \"") + key + "\" non è una lista");
  return *it;
}

QStringList journalTexts(const Json& object, const char* key) {
  QStringList out;
  for (const Json& element : journalList(object, key)) out.push_back(namespaceJsonText(element));
  return out;
}

Json journalTextsJson(const QStringList& texts) {
  Json out = Json::array();
  for (const QString& text : texts) out.push_back(text.toStdString());
  return out;
}

Json primaJson(const std::map<QString, std::optional<QString>>& prima) {
  Json before = Json::object();
  for (const auto& [key, value] : prima)
    before[key.toStdString()] = value ? Json(value->toStdString()) : Json();
  return before;
}

std::string textJson(const QString& text) {
  return dumpJson(Json(text.toStdString()));
}

// The written items stay when they are the start of the list; only the ones after them are
// serialized and added. Otherwise the whole list is written again.
template <typename T, typename List, typename Dump>
void segui(NamespaceJournalText::Written<T>& written, const List& current, Dump dump) {
  const bool prefix = written.items.size() <= static_cast<std::size_t>(current.size()) &&
                      std::equal(written.items.begin(), written.items.end(), current.begin());
  if (!prefix) {
    written.items.clear();
    written.text.clear();
  }
  for (auto it = current.begin() + static_cast<qsizetype>(written.items.size()); it != current.end(); ++it) {
    if (!written.text.empty()) written.text += ',';
    written.text += dump(*it);
    written.items.push_back(*it);
  }
}

}  // namespace

const std::array<QString, 4>& namespaceKindFolders() {
  static const std::array<QString, 4> folders{
      QStringLiteral("orv_canvas_portfolio"), QStringLiteral("orv_canvas_drafts"),
      QStringLiteral("orv_canvas_references"), QStringLiteral("orv_canvas_custom_fonts")};
  return folders;
}

const std::array<QString, 4>& namespaceOutboxFolders() {
  static const std::array<QString, 4> folders{QStringLiteral("_outbox"), QStringLiteral("_outbox_drive"),
                                              QStringLiteral("_outbox_drive_indici"),
                                              QStringLiteral("_outbox_copia")};
  return folders;
}

const std::array<QString, 8>& namespaceIndexKeys() {
  static const std::array<QString, 8> keys{QStringLiteral("orv_canvas_portfolio_entries_v1"),
                                           QStringLiteral("orv_canvas_drafts_entries_v1"),
                                           QStringLiteral("orv_canvas_reference_library_v1"),
                                           QStringLiteral("orv_canvas_portfolio_categories_tomb_v1"),
                                           QStringLiteral("orv_canvas_draft_pile_names_tomb_v1"),
                                           QStringLiteral("orv_canvas_portfolio_categories_v1"),
                                           QStringLiteral("orv_canvas_portfolio_categories_v1_labels"),
                                           QStringLiteral("orv_canvas_draft_pile_names_v1")};
  return keys;
}

bool isNamespaceOutboxFolder(const QString& folder) {
  for (const QString& outbox : namespaceOutboxFolders()) {
    if (outbox == folder) return true;
  }
  return false;
}

bool isIgnoredNamespaceEntry(const QString& name) {
  return name.isEmpty() || name == QLatin1String(".DS_Store") || name == QLatin1String(".") ||
         name == QLatin1String("..");
}

QString namespaceMigrationStateWire(NamespaceMigrationState state) {
  return QString::fromLatin1(kJournalStates[static_cast<size_t>(state)].wire);
}

std::optional<NamespaceMigrationState> namespaceMigrationStateDaWire(const QString& wire) {
  for (const JournalStateName& entry : kJournalStates) {
    if (wire == QLatin1String(entry.wire)) return entry.state;
  }
  return std::nullopt;
}

QString namespaceMigrationStateText(NamespaceMigrationState state) {
  return QStringLiteral("NamespaceMigrationState.") +
         QString::fromLatin1(kJournalStates[static_cast<size_t>(state)].name);
}

std::filesystem::path namespacePath(const QString& text) {
  return std::filesystem::path(text.toStdU16String());
}

bool namespaceEntryExists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

QString namespaceJsonText(const Json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  return QString::fromStdString(dumpJson(value));
}

Json NamespacePlanVoce::toJson() const {
  return Json{{"cartella", cartella.toStdString()}, {"id", id.toStdString()}};
}

Json NamespaceMigrationPlan::toJson() const {
  Json items = Json::array();
  for (const NamespacePlanVoce& voce : voci) items.push_back(voce.toJson());
  return Json{{"voci", std::move(items)},
              {"indici", journalTextsJson(indici)},
              {"prefs", journalTextsJson(prefs)},
              {"outbox", outbox}};
}

NamespaceMigrationPlan NamespaceMigrationPlan::fromJson(const Json& object) {
  NamespaceMigrationPlan plan;
  for (const Json& element : journalList(object, "voci")) {
    if (!element.is_object()) continue;
    plan.voci.push_back({journalText(element, "cartella"), journalText(element, "id")});
  }
  plan.indici = journalTexts(object, "indici");
  plan.prefs = journalTexts(object, "prefs");
  const auto outbox = object.find("outbox");
  plan.outbox = outbox != object.end() && outbox->is_boolean() && outbox->get<bool>();
  return plan;
}

Json NamespaceRename::toJson() const {
  Json out{{"da", da.toStdString()}, {"a", a.toStdString()}};
  if (cartella) out["cartella"] = cartella->toStdString();
  if (idVecchio) out["idVecchio"] = idVecchio->toStdString();
  if (idNuovo) out["idNuovo"] = idNuovo->toStdString();
  if (riChiave) out["riChiave"] = true;
  return out;
}

NamespaceRename NamespaceRename::fromJson(const Json& object) {
  NamespaceRename record;
  record.da = journalText(object, "da");
  record.a = journalText(object, "a");
  const auto cartella = object.find("cartella");
  record.cartella = cartella == object.end() || cartella->is_null()
                        ? cartellaDaPercorso(record.da)
                        : std::optional(namespaceJsonText(*cartella));
  const auto vecchio = object.find("idVecchio");
  record.idVecchio = vecchio == object.end() ? nomeFinale(record.da) : namespaceJsonText(*vecchio);
  const auto nuovo = object.find("idNuovo");
  record.idNuovo = nuovo == object.end() ? nomeFinale(record.a) : namespaceJsonText(*nuovo);
  const auto flag = object.find("riChiave");
  record.riChiave = flag != object.end() && flag->is_boolean() && flag->get<bool>();
  return record;
}

QString NamespaceRename::text() const {
  QString out = QStringLiteral("NamespaceRename(") + da + QStringLiteral(" → ") + a;
  if (cartella) {
    out += QStringLiteral(", ") + *cartella + QLatin1Char('/') + idVecchio.value_or(QString()) +
           QStringLiteral(" → ") + idNuovo.value_or(QString());
  }
  return out + QLatin1Char(')');
}

QString NamespaceRename::nomeFinale(const QString& path) {
  const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  return cut < 0 ? path : path.mid(cut + 1);
}

std::optional<QString> NamespaceRename::cartellaDaPercorso(const QString& path) {
  QString unified = path;
  unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QStringList segments = unified.split(QLatin1Char('/'));
  const qsizetype at = segments.lastIndexOf(QStringLiteral("namespaces"));
  if (at <= 0) return std::nullopt;
  return segments[at - 1];
}

std::map<QString, QString> NamespaceMigrationJournal::collisioni() const {
  std::map<QString, QString> out;
  for (const NamespaceRename& record : rinomine) {
    if (!record.cartella || !record.idVecchio || !record.idNuovo) continue;
    if (isNamespaceOutboxFolder(*record.cartella) || *record.idNuovo == *record.idVecchio) continue;
    out[*record.cartella + QLatin1Char('/') + *record.idVecchio] = *record.idNuovo;
  }
  return out;
}

int NamespaceMigrationJournal::cartelleSpostate() const {
  int count = 0;
  for (const NamespaceRename& record : rinomine) {
    if (!record.cartella || !isNamespaceOutboxFolder(*record.cartella)) ++count;
  }
  return count;
}

Json NamespaceMigrationJournal::toJson() const {
  Json records = Json::array();
  for (const NamespaceRename& record : rinomine) records.push_back(record.toJson());
  return Json{{"from", from.toStdString()},   {"to", to.toStdString()},
              {"root", root.toStdString()},   {"state", namespaceMigrationStateWire(state).toStdString()},
              {"plan", plan.toJson()},        {"done", journalTextsJson(done)},
              {"gia", journalTextsJson(gia)}, {"rinomine", std::move(records)},
              {"prima", primaJson(prima)},    {"startedAt", startedAt.toStdString()}};
}

const std::string& NamespaceJournalText::of(const NamespaceMigrationJournal& journal) {
  if (plan_ != journal.plan) {
    plan_ = journal.plan;
    planText_ = dumpJson(journal.plan.toJson());
  }
  segui(done_, journal.done, textJson);
  segui(gia_, journal.gia, textJson);
  segui(rinomine_, journal.rinomine, [](const NamespaceRename& record) { return dumpJson(record.toJson()); });
  text_.clear();
  text_.reserve(planText_.size() + done_.text.size() + gia_.text.size() + rinomine_.text.size() + 1024);
  text_ += "{\"from\":" + textJson(journal.from) + ",\"to\":" + textJson(journal.to) +
           ",\"root\":" + textJson(journal.root) +
           ",\"state\":" + textJson(namespaceMigrationStateWire(journal.state)) + ",\"plan\":";
  text_ += planText_;
  text_ += ",\"done\":[";
  text_ += done_.text;
  text_ += "],\"gia\":[";
  text_ += gia_.text;
  text_ += "],\"rinomine\":[";
  text_ += rinomine_.text;
  text_ += "],\"prima\":" + dumpJson(primaJson(journal.prima)) +
           ",\"startedAt\":" + textJson(journal.startedAt) + "}";
  return text_;
}

NamespaceMigrationJournal NamespaceMigrationJournal::fromJson(const Json& object) {
  NamespaceMigrationJournal journal;
  journal.from = journalText(object, "from");
  journal.to = journalText(object, "to");
  journal.root = journalText(object, "root");
  journal.state =
      namespaceMigrationStateDaWire(journalText(object, "state")).value_or(NamespaceMigrationState::plan);
  const auto plan = object.find("plan");
  if (plan != object.end() && !plan->is_null()) {
    if (!plan->is_object()) throw std::invalid_argument("giornale: \"plan\" non è un oggetto");
    journal.plan = NamespaceMigrationPlan::fromJson(*plan);
  }
  journal.done = journalTexts(object, "done");
  journal.gia = journalTexts(object, "gia");
  for (const Json& element : journalList(object, "rinomine")) {
    if (element.is_object()) journal.rinomine.push_back(NamespaceRename::fromJson(element));
  }
  const auto before = object.find("prima");
  if (before != object.end() && !before->is_null()) {
    if (!before->is_object()) throw std::invalid_argument("giornale: \"prima\" non è un oggetto");
    for (const auto& [key, value] : before->items()) {
      journal.prima[QString::fromStdString(key)] =
          value.is_null() ? std::nullopt : std::optional(namespaceJsonText(value));
    }
  }
  journal.startedAt = journalText(object, "startedAt");
  return journal;
}

NamespaceMigrationRootDrift::NamespaceMigrationRootDrift(const QString& from, const QString& to,
                                                         const QString& planned, const QString& current)
    : std::logic_error((QStringLiteral("ns_migration_radice_cambiata: la migrazione «") + from +
                        QStringLiteral("» → «") + to + QStringLiteral("» è stata pianificata sotto «") +
                        planned + QStringLiteral("» ma adesso la radice dati è «") + current +
                        QStringLiteral("». Di solito vuol dire che iCloud è stato acceso o spento mentre la "
                                       "migrazione era a metà. Non si tocca niente e il giornale resta: "
                                       "riportare la radice a «") +
                        planned +
                        QStringLiteral("» e richiamare esegui() con la stessa coppia riprende da qui."))
                           .toStdString()) {}

NamespaceMigrationError::NamespaceMigrationError(const QString& message)
    : std::logic_error(message.toStdString()) {}

NamespaceMigrationIncompleta::NamespaceMigrationIncompleta(const QString& from, const QString& to,
                                                           int planned, int found)
    : NamespaceMigrationError(
          QStringLiteral("ns_migration_incompleta: il piano di «") + from + QStringLiteral("» → «") + to +
          QStringLiteral("» aveva ") + QString::number(planned) + QStringLiteral(" voci, ma solo ") +
          QString::number(found) +
          QStringLiteral(
              " risultano spostate o verificate a destinazione. Non si sigilla: un sigillo qui "
              "renderebbe la sorgente irrisolvibile e invisibile al recupero, con dentro ancora dei "
              "dati. Il giornale resta e la ripresa riprova.")) {}

NamespaceMigrationRenameError::NamespaceMigrationRenameError(const QString& source, const QString& target,
                                                             const QString& systemError)
    : std::runtime_error((QStringLiteral("ns_migration_rename_fallito: ") + source + QStringLiteral(" → ") +
                          target +
                          QStringLiteral(". Il giornale è intatto e la ripresa riprova da questa voce. (") +
                          systemError + QLatin1Char(')'))
                             .toStdString()) {}

}  // namespace orv::ui
