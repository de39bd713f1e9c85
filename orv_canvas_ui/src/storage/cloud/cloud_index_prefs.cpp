#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"

#include <unordered_map>

#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString encodeRows(std::vector<Json> rows) {
  Json out = Json::array();
  for (Json& row : rows) out.push_back(std::move(row));
  return QString::fromStdString(dumpJson(out));
}

// Replaces the id's rows by `stamp`, appended.
std::vector<Json> withStamp(std::vector<Json> rows, const QString& id, Json stamp) {
  std::erase_if(rows, [&id](const Json& row) { return CloudIndexMerge::idDi(row) == id; });
  rows.push_back(std::move(stamp));
  return rows;
}

}  // namespace

const std::array<QString, 8>& CloudIndexPrefs::chiavi() {
  static const std::array<QString, 8> keys = {
      QString::fromLatin1(kPortfolioEntries), QString::fromLatin1(kDraftsEntries),
      QString::fromLatin1(kReferenceLibrary), QString::fromLatin1(kCategoriesTomb),
      QString::fromLatin1(kPileNamesTomb),    QString::fromLatin1(kCategories),
      QString::fromLatin1(kCategoryLabels),   QString::fromLatin1(kPileNames),
  };
  return keys;
}

bool CloudIndexPrefs::eListaDiTimbri(const QString& key) {
  return key == QLatin1String(kCategoriesTomb) || key == QLatin1String(kPileNamesTomb);
}

QString CloudIndexPrefs::filaDi(const QString& key) const {
  return QStringLiteral("cloud_index:") + prefs_.scopedKey(key).value_or(key);
}

struct CloudIndexPrefs::Letto {
  QString key;
  std::optional<QString> text;
  std::vector<Json> rows;
};

TenantRead<QString> CloudIndexPrefs::loadText(const QString& key) {
  return prefs_.getString(key);
}

std::shared_ptr<const CloudIndexPrefs::Letto> CloudIndexPrefs::righeDi(const QString& key,
                                                                       const std::optional<QString>& text) {
  // Decoding is a function of the text alone, so a kept decoding of an equal text is exact.
  thread_local std::unordered_map<QString, std::shared_ptr<const Letto>> lettiPerChiave;
  std::shared_ptr<const Letto>& kept = lettiPerChiave[prefs_.scopedKey(key).value_or(key)];
  if (!kept || kept->text != text)
    kept = std::make_shared<const Letto>(Letto{key, text, CloudIndexMerge::righeDaJson(text)});
  return kept;
}

std::vector<Json> CloudIndexPrefs::loadRows(const QString& key, bool conLapidi) {
  const TenantRead<QString> text = loadText(key);
  std::vector<Json> rows = righeDi(key, text.value)->rows;
  if (conLapidi) return rows;
  return CloudIndexMerge::vive(std::move(rows));
}

TenantRead<QString> CloudIndexPrefs::saveRows(const QString& key, const std::vector<Json>& rows) {
  const TenantRead<QString> stored = loadText(key);
  if (!stored.status.ok()) return {stored.status, std::nullopt};
  const std::shared_ptr<const Letto> letto = righeDi(key, stored.value);
  const std::vector<Json>& before = letto->rows;
  std::unordered_map<QString, const Json*> storedById;
  for (const Json& row : before) {
    if (const std::optional<QString> id = CloudIndexMerge::idDi(row)) storedById[*id] = &row;
  }
  QSet<QString> named;
  std::vector<Json> out;
  out.reserve(rows.size() + before.size());
  for (const Json& row : rows) {
    const std::optional<QString> id = CloudIndexMerge::idDi(row);
    const Json* kept = &row;
    if (id) {
      named.insert(*id);
      if (const auto it = storedById.find(*id); it != storedById.end()) {
        const Json& old = *it->second;
        const int order =
            CloudIndexMerge::_confronta(CloudIndexMerge::_quando(old), CloudIndexMerge::_quando(row));
        const bool tombstoneTie =
            order == 0 && CloudIndexMerge::eLapide(old) && !CloudIndexMerge::eLapide(row);
        if (order > 0 || tombstoneTie) kept = &old;
      }
    }
    out.push_back(*kept);
  }
  for (const Json& row : before) {
    if (!CloudIndexMerge::eLapide(row)) continue;
    const std::optional<QString> id = CloudIndexMerge::idDi(row);
    if (!id || !named.contains(*id)) out.push_back(row);
  }
  const QString text = encodeRows(CloudIndexMerge::potaLapidi(std::move(out), eListaDiTimbri(key)));
  if (const Status written = prefs_.setString(key, text); !written.ok()) return {written, std::nullopt};
  return {Status::success(), text};
}

QSet<QString> CloudIndexPrefs::deadIds(const QString& key) {
  QSet<QString> dead;
  for (const Json& row : loadRows(key, true)) {
    if (!CloudIndexMerge::eLapide(row)) continue;
    if (const std::optional<QString> id = CloudIndexMerge::idDi(row)) dead.insert(*id);
  }
  return dead;
}

TenantRead<QString> CloudIndexPrefs::writeAlive(const QString& key, const QString& id) {
  const Json stamp = {{"id", id.toStdString()}, {"updatedAt", CloudIndexMerge::adessoIso().toStdString()}};
  return saveRows(key, withStamp(loadRows(key, true), id, stamp));
}

TenantRead<QString> CloudIndexPrefs::writeTombstone(const QString& id) {
  const QString key = QString::fromLatin1(kPileNamesTomb);
  return saveRows(key, withStamp(loadRows(key, true), id, CloudIndexMerge::lapidePerId(id)));
}

}  // namespace orv::ui
