#include "orv_canvas_ui/src/storage/canvas_principal.h"

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// A text or null; any other type makes the identity invalid.
bool optionalText(const Json& map, const char* key, std::optional<QString>& out) {
  const auto found = map.find(key);
  if (found == map.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  out = QString::fromStdString(found->get<std::string>());
  return true;
}

}  // namespace

std::optional<CanvasPrincipal> CanvasPrincipal::fromIdentityJson(const Json& map) {
  if (!map.is_object()) return std::nullopt;
  if (const auto ok = map.find("ok"); ok != map.end() && *ok == false) return std::nullopt;
  const auto principal = map.find("principal");
  const auto kind = map.find("kind");
  if (principal == map.end() || !principal->is_string() || kind == map.end() || !kind->is_string()) {
    return std::nullopt;
  }
  CanvasPrincipal answer;
  answer.principal = QString::fromStdString(principal->get<std::string>());
  const std::optional<CanvasPrincipalKind> known =
      canvasPrincipalKindFromWire(QString::fromStdString(kind->get<std::string>()));
  if (!known || !CanvasTenancy::isValidPrincipal(answer.principal, *known)) return std::nullopt;
  answer.kind = *known;
  if (!optionalText(map, "studio_id", answer.studioId) || !optionalText(map, "email", answer.email)) {
    return std::nullopt;
  }
  if (const auto verified = map.find("email_verified"); verified != map.end() && verified->is_boolean()) {
    answer.emailVerified = verified->get<bool>();
  }
  if (const auto issued = map.find("issued_at"); issued != map.end() && !issued->is_null()) {
    answer.issuedAt =
        QString::fromStdString(issued->is_string() ? issued->get<std::string>() : issued->dump());
  }
  return answer;
}

Json CanvasPrincipal::toJson() const {
  Json out = Json::object();
  out["principal"] = principal.toStdString();
  out["kind"] = canvasPrincipalWire(kind).toStdString();
  if (studioId) out["studio_id"] = studioId->toStdString();
  if (email) out["email"] = email->toStdString();
  if (emailVerified) out["email_verified"] = *emailVerified;
  if (issuedAt) out["issued_at"] = issuedAt->toStdString();
  return out;
}

}  // namespace orv::ui
