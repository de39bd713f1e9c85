#include "orv_canvas_ui/src/features/portfolio/library_index.h"

#include <QDateTime>

#include "platform/src/json.h"

namespace orv::ui {
namespace {

bool isTombstone(const Json& row) {
  const auto it = row.find("deletedAt");
  return it != row.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

}  // namespace

std::filesystem::path LibraryPlace::namespaceDir(const QString& kind) const {
  return dataRoot / kind.toStdU16String() / "namespaces" / ns.toStdU16String();
}

QString adessoIso() {
  return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

std::vector<Json> LibraryIndex::allRows() const {
  const std::optional<QString> text = place_.prefs->getString(scopedKey());
  if (!text) return {};
  const Json parsed = Json::parse(text->toStdString(), nullptr, false);
  if (!parsed.is_array()) return {};
  std::vector<Json> rows;
  for (const Json& row : parsed) {
    if (row.is_object()) rows.push_back(row);
  }
  return rows;
}

std::vector<Json> LibraryIndex::liveRows() const {
  std::vector<Json> live;
  for (Json& row : allRows()) {
    if (!isTombstone(row)) live.push_back(std::move(row));
  }
  return live;
}

Status LibraryIndex::saveLiveRows(const std::vector<Json>& live) {
  Json out = Json::array();
  for (const Json& row : live) out.push_back(row);
  for (const Json& row : allRows()) {
    if (isTombstone(row)) out.push_back(row);
  }
  return place_.prefs->setString(scopedKey(), QString::fromStdString(out.dump()));
}

}  // namespace orv::ui
