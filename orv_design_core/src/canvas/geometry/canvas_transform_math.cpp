#include "orv_design_core/src/canvas/geometry/canvas_transform_math.h"

#include <algorithm>
#include <cmath>

namespace orv {

QPointF turnedAbout(QPointF point, QPointF centre, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const QPointF d = point - centre;
  return centre + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
}

bool hitTestRotatedRect(const ImageElement& image, QPointF point) {
  const QRectF r(image.position, image.size);
  const QPointF p = image.rotation == 0.0 ? point : turnedAbout(point, r.center(), -image.rotation);
  return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

double distanceSqToSegment(QPointF point, QPointF a, QPointF b) {
  const QPointF d = b - a;
  const double lengthSq = d.x() * d.x() + d.y() * d.y();
  const auto sq = [](QPointF v) { return v.x() * v.x() + v.y() * v.y(); };
  if (lengthSq < 1e-6) return sq(point - a);
  const QPointF ap = point - a;
  const double t = std::clamp((ap.x() * d.x() + ap.y() * d.y()) / lengthSq, 0.0, 1.0);
  return sq(point - (a + d * t));
}

}  // namespace orv
