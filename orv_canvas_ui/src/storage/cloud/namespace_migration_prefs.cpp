// The source namespace's preferences reach the destination: index lists merged row by
// row (re-keyed for items that took another id), other values copied only where the
// destination has none. What the destination held before is recorded first, so a
// repeated attempt after a crash gives the same result.

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/namespace_migration.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString scopedTo(const QString& key, const QString& ns) {
  return key + QStringLiteral("::") + ns;
}

// The text value of the key, none when absent; a value of another type stops the step.
std::optional<QString> indexTextOf(const Preferences& store, const QString& key) {
  const std::optional<Preferences::Value> value = store.read(key);
  if (!value) return std::nullopt;
  if (const QString* text = std::get_if<QString>(&*value)) return *text;
  throw std::runtime_error(("ns_migration: l'indice " + key + " non è un testo").toStdString());
}

void mustStore(const Status& status) {
  if (!status) throw std::runtime_error(status.error().toStdString());
}

}  // namespace

NamespaceMigrationJournal NamespaceMigration::_mergePrefs(NamespaceMigrationJournal journal) {
  _radiceVerificata(journal);
  Preferences& store = preferenze();
  const std::map<QString, QString> collisioni = journal.collisioni();
  const bool legacy = journal.from == QLatin1String(kLegacyNamespace);
  std::vector<std::pair<QString, QString>> merged;
  std::vector<std::pair<QString, Preferences::Value>> copies;
  for (const QString& key : journal.plan.indici) {
    const std::optional<QString> value = _riChiave(
        indexTextOf(store, legacy ? key : scopedTo(key, journal.from)), key, collisioni, journal.from);
    if (!value || value->isEmpty()) continue;
    const QString destination = scopedTo(key, journal.to);
    merged.emplace_back(destination, *value);
    if (!journal.prima.contains(destination)) journal.prima[destination] = indexTextOf(store, destination);
  }
  const QString suffix = QStringLiteral("::") + journal.from;
  for (const QString& source : journal.plan.prefs) {
    const QString destination = scopedTo(source.left(source.size() - suffix.size()), journal.to);
    if (store.containsKey(destination) && !journal.prima.contains(destination)) continue;
    const std::optional<Preferences::Value> value = store.read(source);
    if (!value) continue;
    copies.emplace_back(destination, *value);
    if (!journal.prima.contains(destination)) journal.prima[destination] = std::nullopt;
  }
  _scrivi(journal);
  for (const auto& [destination, value] : merged) {
    const std::optional<QString> before = journal.prima[destination];
    const std::optional<QString> current = indexTextOf(store, destination);
    // Equal sides merge into the same rows: only a repeated attempt has two to merge.
    const std::optional<QString> withCurrent =
        before == current ? current : CloudIndexMerge::mergeJson(before, current);
    const std::optional<QString> result = CloudIndexMerge::mergeJson(withCurrent, value);
    if (result) mustStore(store.setString(destination, *result));
  }
  for (const auto& [destination, value] : copies) _copiaValore(store, destination, value);
  journal.state = NamespaceMigrationState::seal;
  _scrivi(journal);
  return journal;
}

std::optional<QString> NamespaceMigration::_riChiave(const std::optional<QString>& text,
                                                     const QString& indexKey,
                                                     const std::map<QString, QString>& collisioni,
                                                     const QString& from) {
  const std::optional<QString> folder = _cartellaPerIndice(indexKey);
  if (!text || text->isEmpty() || collisioni.empty() || !folder) return text;
  const std::optional<Json> decoded = parseJson(text->toStdString());
  if (!decoded) {
    logLine(u"[ns_migration] ", QStringLiteral("indice ") + indexKey +
                                    QStringLiteral(" non ri-chiavabile: testo JSON non valido"));
    return text;
  }
  if (!decoded->is_array()) return text;
  Json rows = Json::array();
  bool changed = false;
  for (const Json& element : *decoded) {
    if (!element.is_object()) {
      rows.push_back(element);
      continue;
    }
    Json row = element;
    const std::optional<QString> id = CloudIndexMerge::idDi(row);
    const auto collision = id ? collisioni.find(*folder + QLatin1Char('/') + *id) : collisioni.end();
    if (collision != collisioni.end()) {
      row["id"] = collision->second.toStdString();
      row["migratedFrom"] = from.toStdString();
      if (row.contains("title") && row["title"].is_string()) {
        row["title"] = OrvCloudSyncEngine::titoloFork(QString::fromStdString(row["title"].get<std::string>()))
                           .toStdString();
      }
      changed = true;
    }
    rows.push_back(std::move(row));
  }
  if (!changed) return text;
  return QString::fromStdString(dumpJson(rows));
}

std::optional<QString> NamespaceMigration::_cartellaPerIndice(const QString& indexKey) {
  if (indexKey == QLatin1String("orv_canvas_portfolio_entries_v1"))
    return QStringLiteral("orv_canvas_portfolio");
  if (indexKey == QLatin1String("orv_canvas_drafts_entries_v1")) return QStringLiteral("orv_canvas_drafts");
  if (indexKey == QLatin1String("orv_canvas_reference_library_v1"))
    return QStringLiteral("orv_canvas_references");
  return std::nullopt;
}

void NamespaceMigration::_copiaValore(Preferences& store, const QString& key,
                                      const Preferences::Value& value) {
  mustStore(store.write(key, value));
}

}  // namespace orv::ui
