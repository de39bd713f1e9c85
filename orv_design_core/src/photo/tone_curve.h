#pragma once

// Tone curves: normalising a knot list, its identity test, monotone cubic Hermite
// evaluation (tangents by the Fritsch-Carlson rule, so no segment overshoots its knots),
// the polyline an editor draws and the 256-entry lookup table the engines apply.

#include <QPointF>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

class ToneCurve {
 public:
  // Clamped to 0..255, sorted by x (stably), knots closer than 3 in x merged (the first
  // keeps its x, the last gives the y), at most 16 by dropping middle knots, and given end
  // knots at 0 and 255. Fewer than two knots at any point give the identity curve.
  static ToneKnots normalize(const ToneKnots& knots);
  // Fewer than two knots, or every knot within 0.01 of the diagonal.
  static bool isIdentity(const ToneKnots& knots);
  // The curve at x (knots normalised); below the first knot its y, above the last its y.
  static double sample(const ToneKnots& knots, double x);
  // 129 points: x = 0, 2, ..., 254 and 255, the value clamped to 0..255.
  static std::vector<QPointF> polyline(const ToneKnots& knots);
  static std::array<std::uint8_t, 256> buildLut(const ToneKnots& knots);

  // One slope per knot.
  static std::vector<double> tangents(const ToneKnots& knots);
};

// Halves away from zero, clamped to 0..255.
inline std::uint8_t toByte(double v) {
  const double r = std::round(v);
  return std::uint8_t(!(r > 0) ? 0 : r >= 255 ? 255 : r);  // NaN gives 0
}

inline double clamp01(double v) {
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

// The luminance weights every photo step uses.
inline double luma(double r, double g, double b) {
  return 0.299 * r + 0.587 * g + 0.114 * b;
}

}  // namespace orv
