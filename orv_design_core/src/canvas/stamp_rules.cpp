#include "orv_design_core/src/canvas/stamp_rules.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// NaN limits to lo: a damaged stroke still erases predictably.
double clampFinite(double v, double lo, double hi) {
  return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

}  // namespace

double eraserStrength(const DrawStroke& stroke) {
  return clampFinite(stroke.opacityScale, 0.02, 1);
}

double eraserRadius(const DrawStroke& stroke) {
  return clampFinite(stroke.width * stroke.widthScale, 0.5, 240);
}

double eraserPressureScale(const DrawStroke& stroke, double pressure) {
  if (!stroke.pressureWidth) return 1;
  return 0.55 + 0.45 * clampFinite(pressure, 0, 1);
}

}  // namespace orv
