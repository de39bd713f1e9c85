#include "orv_canvas_ui/src/features/portfolio/portfolio_categories_store.h"

#include <QSet>

#include "platform/src/json.h"

namespace orv::ui {
namespace {

const QString kIdsKey = QStringLiteral("orv_canvas_portfolio_categories_v1");
const QString kLabelsKey = QStringLiteral("orv_canvas_portfolio_categories_v1_labels");
const QString kTombKey = QStringLiteral("orv_canvas_portfolio_categories_tomb_v1");

QString categoryTextOf(const Json& value) {
  return value.is_string() ? QString::fromStdString(value.get<std::string>())
                           : QString::fromStdString(value.dump());
}

// The ids whose record in the tombstone index is a deletion.
QSet<QString> deadIds(const LibraryPlace& place) {
  QSet<QString> dead;
  for (const Json& row : LibraryIndex(place, kTombKey).allRows()) {
    const auto deleted = row.find("deletedAt");
    const auto id = row.find("id");
    if (id == row.end() || deleted == row.end() || deleted->is_null()) continue;
    if (deleted->is_string() && deleted->get_ref<const std::string&>().empty()) continue;
    dead.insert(categoryTextOf(*id));
  }
  return dead;
}

Json storedValue(const LibraryPlace& place, const QString& key) {
  const std::optional<QString> text = place.prefs->getString(LibraryIndex(place, key).scopedKey());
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

}  // namespace orv::ui
