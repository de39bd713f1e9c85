#include "orv_canvas_ui/src/features/design/workspace/bridge/selection_rail_anchor.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

QPointF ruotaAttorno(QPointF p, QPointF c, double a) {
  if (a == 0 || std::abs(a) < 1e-4) return p;
  const double dx = p.x() - c.x();
  const double dy = p.y() - c.y();
  return {c.x() + dx * std::cos(a) - dy * std::sin(a), c.y() + dx * std::sin(a) + dy * std::cos(a)};
}

RailAnchor railForImage(QPointF position, QSizeF size, double rotation, QPointF craftOrigin) {
  const QPointF centre = position + QPointF(size.width() / 2, size.height() / 2);
  const QPointF edge(position.x() + size.width(), position.y() + size.height() / 2);
  return {ruotaAttorno(edge, centre, rotation) + craftOrigin, rotation, size.height()};
}

RailAnchor railForLayerBounds(const QRectF& bounds, double angle, QPointF craftOrigin) {
  const QPointF edge(bounds.right(), bounds.center().y());
  return {ruotaAttorno(edge, bounds.center(), angle) + craftOrigin, angle, bounds.height()};
}

std::optional<RailAnchor> railForContour(const std::vector<QPointF>& points, QPointF craftOrigin) {
  if (points.size() < 3) return std::nullopt;
  double maxX = points.front().x();
  double minY = points.front().y();
  double maxY = minY;
  double sumY = 0;
  for (const QPointF& p : points) {
    maxX = std::max(maxX, p.x());
    minY = std::min(minY, p.y());
    maxY = std::max(maxY, p.y());
    sumY += p.y();
  }
  return RailAnchor{QPointF(maxX, sumY / double(points.size())) + craftOrigin, 0, maxY - minY};
}

}  // namespace orv::ui
