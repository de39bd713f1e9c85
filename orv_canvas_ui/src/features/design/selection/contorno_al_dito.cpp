#include "orv_canvas_ui/src/features/design/selection/contorno_al_dito.h"

#include <cmath>

namespace orv::ui {

double raggioZonaPartenzaContorno(double zoom) {
  if (!std::isfinite(zoom) || !(zoom > 0.001)) return 28.0;
  return 28.0 / zoom;
}

bool fuoriDallaZonaDiPartenza(QPointF start, QPointF point, double radius) {
  return std::hypot(point.x() - start.x(), point.y() - start.y()) >= radius;
}

QPointF puntoDelContorno(QPointF start, QPointF point, bool leftStart, double radius) {
  if (leftStart && !fuoriDallaZonaDiPartenza(start, point, radius)) return start;
  return point;
}

bool dentroIlContorno(const std::vector<QPointF>& points, QPointF p) {
  if (points.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const QPointF& a = points[i];
    const QPointF& b = points[j];
    if ((a.y() > p.y()) != (b.y() > p.y()) &&
        p.x() < a.x() + (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()))
      inside = !inside;
  }
  return inside;
}

}  // namespace orv::ui
