#pragma once

// JSON for every stored or exchanged format. Objects keep their keys in insertion order:
// the key order of a written object is part of each format.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv {

using Json = nlohmann::ordered_json;

// Raised when a value cannot be written as JSON (a NaN or an infinity somewhere in it).
class JsonEncodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when every number in the tree is finite.
bool jsonIsFinite(const Json& value);

// Writes compact text (indent < 0) or indented text; throws JsonEncodeError on a
// non-finite number instead of writing null. Invalid UTF-8 in strings is replaced.
std::string dumpJson(const Json& value, int indent = -1);

// As dumpJson, but answers nothing instead of throwing.
std::optional<std::string> tryDumpJson(const Json& value, int indent = -1);

// Parses text; nothing on any syntax error.
std::optional<Json> parseJson(std::string_view text);

// As parseJson, and nothing when arrays and objects nest deeper than `maxDepth`: copying,
// writing and comparing a tree recurse once per level, so text from outside is refused
// before such a tree exists.
std::optional<Json> parseJsonWithin(std::string_view text, int maxDepth);

// Reads a number of any JSON numeric type; nothing for other types and non-finite values.
std::optional<double> jsonNumber(const Json& value);

// Point as {"x": .., "y": ..}; size as {"width": .., "height": ..}.
Json pointToJson(const QPointF& point);
std::optional<QPointF> pointFromJson(const Json& value);
Json sizeToJson(const QSizeF& size);
std::optional<QSizeF> sizeFromJson(const Json& value);

// 32-bit ARGB as "#aarrggbb" (lower case); reading also takes "#rrggbb" as opaque.
std::string argbToHex(quint32 argb);
std::optional<quint32> argbFromHex(std::string_view text);

}  // namespace orv

// QString reads and writes as a JSON string (UTF-8).
namespace nlohmann {
template <>
struct adl_serializer<QString> {
  static void to_json(orv::Json& j, const QString& s) { j = s.toStdString(); }
  static void to_json(nlohmann::json& j, const QString& s) { j = s.toStdString(); }
  template <typename J>
  static void from_json(const J& j, QString& s) {
    s = QString::fromStdString(j.template get<std::string>());
  }
};
}  // namespace nlohmann
