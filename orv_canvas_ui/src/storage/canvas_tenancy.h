#pragma once

// The owner of the local library as the back end names it (a principal of one kind),
// and the storage namespace its files and preferences live under.

#include <QString>
#include <optional>

namespace orv::ui {

enum class CanvasPrincipalKind { studioUser, artist, device };

// "studio_user", "artist", "device".
QString canvasPrincipalWire(CanvasPrincipalKind kind);
// "usr", "art", "dev".
QString canvasPrincipalPrefisso(CanvasPrincipalKind kind);
// 2, 3, 2.
int canvasPrincipalSegmenti(CanvasPrincipalKind kind);
std::optional<CanvasPrincipalKind> canvasPrincipalKindFromWire(const QString& wire);

struct CanvasTenancy {
  QString principal;
  CanvasPrincipalKind kind = CanvasPrincipalKind::device;

  // The principal with every ":" as "." ("dev:x" lives in "dev.x").
  QString namespaceName() const;
  // "CanvasTenancy(<principal>, <wire>)", for logs.
  QString text() const;
  // The kind's prefix, its number of segments, each of 1..64 of [A-Za-z0-9_-].
  static bool isValidPrincipal(const QString& principal, CanvasPrincipalKind kind);

  bool operator==(const CanvasTenancy&) const = default;
};

}  // namespace orv::ui
