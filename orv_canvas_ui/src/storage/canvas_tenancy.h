#pragma once

// The resolved owner of the local library: a device or a studio account, and the storage
// namespace its files live under.

#include <QString>

namespace orv::ui {

enum class CanvasPrincipalKind { dispositivo, account };

struct CanvasTenancy {
  QString principal;
  CanvasPrincipalKind kind = CanvasPrincipalKind::dispositivo;

  // "dev.<id>" for a device, "acct.<id>" for a studio account.
  QString namespaceId() const {
    return (kind == CanvasPrincipalKind::dispositivo ? QStringLiteral("dev.") : QStringLiteral("acct.")) +
           principal;
  }
  bool operator==(const CanvasTenancy&) const = default;
};

}  // namespace orv::ui
