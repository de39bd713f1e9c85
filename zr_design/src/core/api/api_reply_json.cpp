#include "zr_design/src/core/api/api_reply_json.h"

#include "platform/src/json.h"

namespace zr {

QByteArray jsonBodyOf(const orv::Json& value) {
  return QByteArray::fromStdString(orv::dumpJson(value));
}

orv::Json jsonObjectOf(const QByteArray& body) {
  std::optional<orv::Json> decoded = orv::parseJson(std::string_view(body.constData(), size_t(body.size())));
  return decoded && decoded->is_object() ? std::move(*decoded) : orv::Json::object();
}

std::optional<QString> jsonTextOf(const orv::Json& map, const char* key) {
  if (!map.is_object()) return std::nullopt;
  const auto found = map.find(key);
  if (found == map.end() || found->is_null()) return std::nullopt;
  return found->is_string() ? QString::fromStdString(found->get<std::string>())
                            : QString::fromStdString(found->dump());
}

QString jsonTextOr(const orv::Json& map, const char* key) {
  return jsonTextOf(map, key).value_or(QString());
}

bool jsonTrue(const orv::Json& map, const char* key) {
  if (!map.is_object()) return false;
  const auto found = map.find(key);
  return found != map.end() && found->is_boolean() && found->get<bool>();
}

}  // namespace zr
