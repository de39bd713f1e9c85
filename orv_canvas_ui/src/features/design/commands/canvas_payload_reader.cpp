#include "orv_canvas_ui/src/features/design/commands/canvas_payload_reader.h"

#include <cmath>
#include <limits>

#include "platform/src/json/json.h"

namespace orv::ui::payload {

namespace {

const Json kNull = nullptr;

[[noreturn]] void wrongType(const char* key, const char* wanted) {
  throw CommandTypeError(std::string("\"") + key + "\" is not " + wanted);
}

}  // namespace

const Json& at(const Json& map, const char* key) {
  if (!map.is_object()) return kNull;
  const auto it = map.find(key);
  return it == map.end() ? kNull : *it;
}

bool has(const Json& map, const char* key) {
  return !at(map, key).is_null();
}

std::optional<double> realOf(const Json& map, const char* key) {
  const Json& value = at(map, key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_number()) wrongType(key, "a number");
  return value.get<double>();
}

std::optional<int> intOf(const Json& map, const char* key) {
  const std::optional<double> value = realOf(map, key);
  if (!value) return std::nullopt;
  if (std::isnan(*value)) wrongType(key, "a finite number");
  const double clamped = std::clamp(std::trunc(*value), double(std::numeric_limits<int>::min()),
                                    double(std::numeric_limits<int>::max()));
  return int(clamped);
}

int intOr(const Json& map, const char* key, int fallback) {
  return intOf(map, key).value_or(fallback);
}

std::optional<QString> stringOf(const Json& map, const char* key) {
  const Json& value = at(map, key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) wrongType(key, "a string");
  return QString::fromStdString(value.get_ref<const std::string&>());
}

QString idOf(const Json& map, const char* key) {
  return stringOf(map, key).value_or(QString());
}

bool boolOr(const Json& map, const char* key, bool fallback) {
  const Json& value = at(map, key);
  if (value.is_null()) return fallback;
  if (!value.is_boolean()) wrongType(key, "a boolean");
  return value.get<bool>();
}

}  // namespace orv::ui::payload
