#pragma once

// Reading rules shared by every record of the project document: an absent key and a
// null read as the default, integers and reals are both numbers (an integer read from a
// real is truncated toward zero), and a value of another kind makes the document
// unreadable (ProjectDecodeError).

#include <QString>
#include <cmath>
#include <optional>

#include "orv_canvas_ui/src/features/design/records/project_decode_error.h"
#include "platform/src/json/json.h"

namespace orv::ui::project_json {

// The value under the key, or nothing when absent or null.
inline const Json* field(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

[[noreturn]] inline void wrongKind(const char* key) {
  throw ProjectDecodeError(std::string("tipo errato per \"") + key + "\"");
}

inline std::optional<double> optionalNumber(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_number()) wrongKind(key);
  return value->get<double>();
}

inline double number(const Json& object, const char* key, double fallback) {
  return optionalNumber(object, key).value_or(fallback);
}

// Truncated toward zero; a value that does not fit a 64-bit integer is unreadable.
inline std::optional<qint64> optionalInteger(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  if (value->is_number_integer()) return value->get<qint64>();
  if (!value->is_number()) wrongKind(key);
  const double real = std::trunc(value->get<double>());
  if (!std::isfinite(real) || std::fabs(real) > 9.2e18) wrongKind(key);
  return static_cast<qint64>(real);
}

inline qint64 integer(const Json& object, const char* key, qint64 fallback) {
  return optionalInteger(object, key).value_or(fallback);
}

inline std::optional<bool> optionalFlag(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) wrongKind(key);
  return value->get<bool>();
}

inline bool flag(const Json& object, const char* key, bool fallback) {
  return optionalFlag(object, key).value_or(fallback);
}

inline std::optional<QString> optionalText(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) wrongKind(key);
  return QString::fromStdString(value->get<std::string>());
}

inline QString text(const Json& object, const char* key, const QString& fallback) {
  return optionalText(object, key).value_or(fallback);
}

// Calls `read` for each object entry of the list under the key; other entries are
// skipped, an absent key reads as an empty list and any other value is unreadable.
template <typename Read>
void forEachObject(const Json& object, const char* key, Read read) {
  const Json* list = field(object, key);
  if (!list) return;
  if (!list->is_array()) wrongKind(key);
  for (const Json& entry : *list) {
    if (entry.is_object()) read(entry);
  }
}

}  // namespace orv::ui::project_json
