#include "zr_design/src/core/api/api_reply_json.h"

#include <algorithm>

#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace zr {

QByteArray jsonBodyOf(const orv::Json& value) {
  return QByteArray::fromStdString(orv::dumpJson(value));
}

orv::Json jsonObjectOf(const QByteArray& body) {
  std::optional<orv::Json> decoded =
      orv::parseJsonWithin(std::string_view(body.constData(), size_t(body.size())), orv::kHttpReplyJsonDepth);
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

bool isCredentialToken(const QString& token) {
  return !token.isEmpty() && std::all_of(token.begin(), token.end(),
                                         [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

std::optional<QString> credentialTokenOf(const orv::Json& reply) {
  if (!reply.is_object()) return std::nullopt;
  const auto found = reply.find("token");
  if (found == reply.end() || !found->is_string()) return std::nullopt;
  QString token = QString::fromStdString(found->get<std::string>());
  return isCredentialToken(token) ? std::optional<QString>(std::move(token)) : std::nullopt;
}

}  // namespace zr
