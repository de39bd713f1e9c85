#include "orv_canvas_ui/src/features/portfolio/stores/portfolio_categories_store.h"

#include <QSet>
#include <algorithm>

#include "orv_canvas_ui/src/storage/cloud/cloud.h"

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QString kIdsKey = QString::fromLatin1(CloudIndexPrefs::kCategories);
const QString kLabelsKey = QString::fromLatin1(CloudIndexPrefs::kCategoryLabels);
const QString kTombKey = QString::fromLatin1(CloudIndexPrefs::kCategoriesTomb);

QString categoryTextOf(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>())
                           : QString::fromStdString(value.dump());
}

// The ids whose record in the tombstone index is a deletion.
QSet<QString> deadIds(const LibraryPlace& place) {
  return place.index().deadIds(kTombKey);
}

Json storedValue(const LibraryPlace& place, const QString& key) {
  const std::optional<QString> text = place.index().loadText(key).value;
  if (!text || text->isEmpty()) return Json();
  return Json::parse(text->toStdString(), nullptr, false);
}

}  // namespace

std::vector<QString> PortfolioCategoriesStore::loadCategoryIds(const LibraryPlace& place) {
  const Json ids = storedValue(place, kIdsKey);
  std::vector<QString> out;
  if (ids.is_array()) {
    const QSet<QString> dead = deadIds(place);
    for (const Json& id : ids) {
      const QString text = categoryTextOf(id);
      if (!dead.contains(text)) out.push_back(text);
    }
  }
  if (out.empty()) out.push_back(QStringLiteral("general"));
  return out;
}

QMap<QString, QString> PortfolioCategoriesStore::loadCategoryLabels(const LibraryPlace& place) {
  const Json labels = storedValue(place, kLabelsKey);
  QMap<QString, QString> out;
  if (!labels.is_object()) return out;
  const QSet<QString> dead = deadIds(place);
  for (const auto& [id, label] : labels.items()) {
    const QString key = QString::fromStdString(id);
    if (!dead.contains(key)) out.insert(key, categoryTextOf(label));
  }
  return out;
}

Status PortfolioCategoriesStore::saveCategories(const LibraryPlace& place, const std::vector<QString>& ids,
                                                const QMap<QString, QString>& labels) {
  Json list = Json::array();
  for (const QString& id : ids) list.push_back(id.toStdString());
  Json names = Json::object();
  for (auto it = labels.begin(); it != labels.end(); ++it)
    names[it.key().toStdString()] = it.value().toStdString();
  const QString idsText = QString::fromStdString(dumpJson(list));
  const QString labelsText = QString::fromStdString(dumpJson(names));
  CloudIndexPrefs index = place.index();
  if (const Status written = index.prefs().setString(kIdsKey, idsText); !written.ok()) return written;
  if (const Status written = index.prefs().setString(kLabelsKey, labelsText); !written.ok()) return written;
  Cloud::instance().mirrorIndex(kIdsKey, idsText, place.ns);
  Cloud::instance().mirrorIndex(kLabelsKey, labelsText, place.ns);
  return Status::success();
}

Status PortfolioCategoriesStore::addCategory(const LibraryPlace& place, const QString& id,
                                             const QString& label) {
  std::vector<QString> ids = loadCategoryIds(place);
  QMap<QString, QString> labels = loadCategoryLabels(place);
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  labels.insert(id, label);
  CloudIndexPrefs index = place.index();
  const TenantRead<QString> marked = index.writeAlive(kTombKey, id);
  if (!marked.status.ok()) return marked.status;
  if (marked.value) Cloud::instance().mirrorIndex(kTombKey, *marked.value, place.ns);
  return saveCategories(place, ids, labels);
}

}  // namespace orv::ui
