#include "platform/src/json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orv {

bool jsonIsFinite(const Json& value) {
  switch (value.type()) {
    case Json::value_t::number_float:
      return std::isfinite(value.get<double>());
    case Json::value_t::array:
    case Json::value_t::object:
      for (const auto& item : value) {
        if (!jsonIsFinite(item)) return false;
      }
      return true;
    default:
      return true;
  }
}

std::string dumpJson(const Json& value, int indent) {
  if (!jsonIsFinite(value)) throw JsonEncodeError("JSON value holds a NaN or an infinity");
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> tryDumpJson(const Json& value, int indent) {
  if (!jsonIsFinite(value)) return std::nullopt;
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> parseJson(std::string_view text) {
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

namespace {

// The deepest nesting of arrays and objects in the text, brackets inside strings left out;
// stops counting once past `limit`.
int nestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<Json> parseJsonWithin(std::string_view text, int maxDepth) {
  if (nestingDepth(text, maxDepth) > maxDepth) return std::nullopt;
  return parseJson(text);
}

std::optional<double> jsonNumber(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

Json pointToJson(const QPointF& point) {
  return Json{{"x", point.x()}, {"y", point.y()}};
}

std::optional<QPointF> pointFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto x = value.contains("x") ? jsonNumber(value["x"]) : std::nullopt;
  const auto y = value.contains("y") ? jsonNumber(value["y"]) : std::nullopt;
  if (!x || !y) return std::nullopt;
  return QPointF(*x, *y);
}

Json sizeToJson(const QSizeF& size) {
  return Json{{"width", size.width()}, {"height", size.height()}};
}

std::optional<QSizeF> sizeFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto w = value.contains("width") ? jsonNumber(value["width"]) : std::nullopt;
  const auto h = value.contains("height") ? jsonNumber(value["height"]) : std::nullopt;
  if (!w || !h) return std::nullopt;
  return QSizeF(*w, *h);
}

std::string argbToHex(quint32 argb) {
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%08x", static_cast<unsigned>(argb));
  return buffer;
}

std::optional<quint32> argbFromHex(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 8 && text.size() != 6) return std::nullopt;
  quint32 value = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = (value << 4) | static_cast<quint32>(digit);
  }
  if (text.size() == 6) value |= 0xFF000000u;
  return value;
}

}  // namespace orv
