#pragma once

// Writing and list-reading helpers shared by the side records of the project document.
// Reading follows project_json_read.h; list readers keep the array's order, skip
// elements that are not objects and records their fromJson refuses.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/records/project_json_read.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui::project_json {

inline void putText(Json& out, const char* key, const std::optional<QString>& value) {
  if (value) out[key] = value->toStdString();
}

inline void putNonEmpty(Json& out, const char* key, const std::optional<QString>& value) {
  if (value && !value->isEmpty()) out[key] = value->toStdString();
}

template <typename T>
void putValue(Json& out, const char* key, const std::optional<T>& value) {
  if (value) out[key] = *value;
}

// A required text: present and not empty, else the record is refused.
inline std::optional<QString> requiredText(const Json& object, const char* key) {
  std::optional<QString> value = optionalText(object, key);
  if (!value || value->isEmpty()) return std::nullopt;
  return value;
}

template <typename Record>
std::vector<Record> readRecordList(const Json* value) {
  std::vector<Record> out;
  if (!value || !value->is_array()) return out;
  for (const Json& element : *value) {
    if (!element.is_object()) continue;
    if (std::optional<Record> record = Record::fromJson(element)) out.push_back(std::move(*record));
  }
  return out;
}

template <typename Record>
Json writeRecordList(const std::vector<Record>& records) {
  Json out = Json::array();
  for (const Record& record : records) out.push_back(record.toJson());
  return out;
}

}  // namespace orv::ui::project_json
