#include "orv_canvas_ui/src/storage/canvas_tenancy.h"

#include <QRegularExpression>
#include <QStringList>

namespace orv::ui {

QString canvasPrincipalWire(CanvasPrincipalKind kind) {
  switch (kind) {
    case CanvasPrincipalKind::studioUser:
      return QStringLiteral("studio_user");
    case CanvasPrincipalKind::artist:
      return QStringLiteral("artist");
    case CanvasPrincipalKind::device:
      break;
  }
  return QStringLiteral("device");
}

QString canvasPrincipalPrefisso(CanvasPrincipalKind kind) {
  switch (kind) {
    case CanvasPrincipalKind::studioUser:
      return QStringLiteral("usr");
    case CanvasPrincipalKind::artist:
      return QStringLiteral("art");
    case CanvasPrincipalKind::device:
      break;
  }
  return QStringLiteral("dev");
}

int canvasPrincipalSegmenti(CanvasPrincipalKind kind) {
  return kind == CanvasPrincipalKind::artist ? 3 : 2;
}

std::optional<CanvasPrincipalKind> canvasPrincipalKindFromWire(const QString& wire) {
  for (const auto kind :
       {CanvasPrincipalKind::studioUser, CanvasPrincipalKind::artist, CanvasPrincipalKind::device}) {
    if (canvasPrincipalWire(kind) == wire) return kind;
  }
  return std::nullopt;
}

QString CanvasTenancy::namespaceName() const {
  return QString(principal).replace(QLatin1Char(':'), QLatin1Char('.'));
}

QString CanvasTenancy::text() const {
  return QStringLiteral("CanvasTenancy(") + principal + QStringLiteral(", ") + canvasPrincipalWire(kind) +
         QStringLiteral(")");
}

bool CanvasTenancy::isValidPrincipal(const QString& principal, CanvasPrincipalKind kind) {
  static const QRegularExpression segmento(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
  const QStringList pieces = principal.split(QLatin1Char(':'));
  if (pieces.size() != canvasPrincipalSegmenti(kind) || pieces.first() != canvasPrincipalPrefisso(kind)) {
    return false;
  }
  for (const QString& piece : pieces) {
    if (!segmento.match(piece).hasMatch()) return false;
  }
  return true;
}

}  // namespace orv::ui
