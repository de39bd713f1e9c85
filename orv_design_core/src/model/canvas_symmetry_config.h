#pragma once

// The symmetry that applies to one stroke: a centre, two mirror flags, a radial axis
// count (radial when 2 or more), the mirror axis angle and the mandala flag.

#include <QPointF>

namespace orv {

struct CanvasSymmetryConfig {
  QPointF center;
  bool vertical = false;
  bool horizontal = false;
  int axes = 0;
  // Radians.
  double angle = 0.0;
  // Only with axes above 1.
  bool mandala = false;

  friend bool operator==(const CanvasSymmetryConfig&, const CanvasSymmetryConfig&) = default;
};

}  // namespace orv
