#include "platform/src/json/json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/src/json/json_number_text.h"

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

namespace {

// Compact text byte for byte as the library writes it, without its writer's cost per
// character: plain strings and numbers are written here, anything else (strings that need
// escaping or checking as UTF-8) by the library's own writer into the same text. Throws
// JsonEncodeError at the first non-finite number.
class CompactWriter {
 public:
  explicit CompactWriter(std::string& out) : out_(out) {}

  void value(const Json& item) {
    switch (item.type()) {
      case Json::value_t::object:
        return object(item.get_ref<const Json::object_t&>());
      case Json::value_t::array:
        return array(item.get_ref<const Json::array_t&>(), nullptr);
      case Json::value_t::string:
        return string(item.get_ref<const std::string&>(), &item);
      case Json::value_t::number_float: {
        JsonNumberColumn column;
        return number(column, item.get<double>());
      }
      case Json::value_t::number_integer:
        return integer(item.get<std::int64_t>());
      case Json::value_t::number_unsigned:
        return integer(item.get<std::uint64_t>());
      case Json::value_t::boolean:
        out_ += item.get<bool>() ? "true" : "false";
        return;
      case Json::value_t::null:
        out_ += "null";
        return;
      default:
        return library().dump(item, false, false, 0);
    }
  }

 private:
  // Arrays of arrays of numbers (a stroke's samples) share one column a position.
  static constexpr std::size_t kColumns = 8;

  void object(const Json::object_t& members) {
    out_ += '{';
    bool first = true;
    for (const auto& [key, item] : members) {
      if (!first) out_ += ',';
      first = false;
      string(key, nullptr);
      out_ += ':';
      value(item);
    }
    out_ += '}';
  }

  // columns: the positions' columns the enclosing array shares among its elements.
  void array(const Json::array_t& items, JsonNumberColumn* columns) {
    out_ += '[';
    JsonNumberColumn children[kColumns];
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) out_ += ',';
      const Json& item = items[i];
      if (item.is_number_float() && columns && i < kColumns) {
        number(columns[i], item.get<double>());
      } else if (item.is_array()) {
        array(item.get_ref<const Json::array_t&>(), children);
      } else {
        value(item);
      }
    }
    out_ += ']';
  }

  // node: the string's own node, when it is a value rather than a key.
  void string(const std::string& text, const Json* node) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
    });
    if (!plain) return library().dump(node ? *node : Json(text), false, false, 0);
    out_ += '"';
    out_ += text;
    out_ += '"';
  }

  void number(JsonNumberColumn& column, double value) {
    char text[kJsonNumberRoom + 8];
    out_.append(text, std::size_t(column.write(text, value) - text));
  }

  template <typename Whole>
  void integer(Whole value) {
    char text[24];
    out_.append(text, std::size_t(std::to_chars(text, text + sizeof text, value).ptr - text));
  }

  nlohmann::detail::serializer<Json>& library() {
    if (!library_)
      library_.emplace(nlohmann::detail::output_adapter<char>(out_), ' ', Json::error_handler_t::replace);
    return *library_;
  }

  std::string& out_;
  std::optional<nlohmann::detail::serializer<Json>> library_;
};

std::string dumpCompact(const Json& value) {
  std::string out;
  CompactWriter(out).value(value);
  return out;
}

}  // namespace

std::string dumpJson(const Json& value, int indent) {
  if (indent < 0) return dumpCompact(value);
  if (!jsonIsFinite(value)) throw JsonEncodeError("JSON value holds a NaN or an infinity");
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::optional<std::string> tryDumpJson(const Json& value, int indent) {
  if (indent < 0) {
    try {
      return dumpCompact(value);
    } catch (const JsonEncodeError&) {
      return std::nullopt;
    }
  }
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
