#pragma once

// Hand-drawn looking strokes for the quick-shape tests: outlines walked in small steps.

#include <QPointF>
#include <cmath>
#include <numbers>
#include <vector>

namespace orv::tratti {

// The outline through the corners walked in steps of about `step`; closed returns to the
// first corner.
inline std::vector<QPointF> lungo(const std::vector<QPointF>& corners, bool closed, double step = 1.0) {
  std::vector<QPointF> out;
  const size_t sides = closed ? corners.size() : corners.size() - 1;
  for (size_t i = 0; i < sides; ++i) {
    const QPointF a = corners[i], b = corners[(i + 1) % corners.size()];
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) / step)));
    for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * (static_cast<double>(k) / n));
  }
  out.push_back(closed ? corners.front() : corners.back());
  return out;
}

// An ellipse (or circle) about c from angle `from` through `sweep` radians in n steps.
inline std::vector<QPointF> ovale(QPointF c, double a, double b, double from, double sweep, int n) {
  std::vector<QPointF> out;
  for (int i = 0; i <= n; ++i) {
    const double t = from + sweep * i / n;
    out.push_back(c + QPointF(a * std::cos(t), b * std::sin(t)));
  }
  return out;
}

inline std::vector<QPointF> giro(QPointF c, double a, double b, int n = 200) {
  return ovale(c, a, b, 0, 2 * std::numbers::pi, n);
}

}  // namespace orv::tratti
