#pragma once

// A short wavy pen stroke placed by its seed on a sheet, for painting benchmarks.

#include <cmath>
#include <memory>

#include "orv_design_core/src/model/draw_stroke.h"

namespace orv::bench {

inline DrawStrokePtr wavyStroke(int seed, double width, double height) {
  auto s = std::make_shared<DrawStroke>();
  const double y0 = std::fmod(seed * 97.0, height), x0 = std::fmod(seed * 53.0, width);
  for (int i = 0; i < 24; ++i) s->points.emplace_back(QPointF(x0 + i * 6, y0 + 8 * std::sin(i * 0.4)), 0.7);
  s->width = 6;
  s->color = 0xFF202020;
  return s;
}

}  // namespace orv::bench
