#pragma once

// The identity the back end answers for the credential in use: a validated principal,
// with the account details it may carry.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/storage/canvas_tenancy.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct CanvasPrincipal {
  QString principal;
  CanvasPrincipalKind kind = CanvasPrincipalKind::device;
  std::optional<QString> studioId;
  std::optional<QString> email;
  std::optional<bool> emailVerified;
  std::optional<QString> issuedAt;

  CanvasTenancy tenancy() const { return {principal, kind}; }
  // Nothing unless the map holds a valid principal of a known kind (and "ok" is not false).
  static std::optional<CanvasPrincipal> fromIdentityJson(const Json& map);
  // "principal", "kind" always; "studio_id", "email", "email_verified", "issued_at" when set.
  Json toJson() const;
};

}  // namespace orv::ui
