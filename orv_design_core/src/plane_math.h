#pragma once

// Small formulas that many drawing and geometry files share.

#include <QPointF>
#include <cmath>

namespace orv {

// The length of a vector.
inline double len(QPointF v) {
  return std::hypot(v.x(), v.y());
}

// The dot product of two vectors.
inline double dot(QPointF a, QPointF b) {
  return a.x() * b.x() + a.y() * b.y();
}

// x modulo m, in [0, m) for a positive m.
inline double positiveMod(double x, double m) {
  const double r = std::fmod(x, m);
  return r < 0 ? r + m : r;
}

// The cubic ease 3q² − 2q³ of q in [0, 1].
inline double smoothstep(double q) {
  return q * q * (3 - 2 * q);
}

}  // namespace orv
