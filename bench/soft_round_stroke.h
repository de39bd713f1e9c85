#pragma once

// The stroke the stamp benchmarks draw: a 64 px soft round stamp (hardness 0.5) every 16 px
// along a 4,000 px row across the middle of a 4096 x 4096 layer, 251 stamps.

#include <QImage>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/brushes/stamp_brush.h"
#include "orv_design_core/src/model/draw_stroke.h"

namespace orv::bench {

inline constexpr int kSide = 4096;
inline constexpr double kDiameter = 64;
inline constexpr double kHardness = 0.5;
inline constexpr double kSpacing = 0.25;
inline constexpr double kRow = kSide / 2.0;

// White, fully opaque inside hardness x radius, fading linearly to nothing at the rim.
inline QImage softRoundTip() {
  const int side = static_cast<int>(kDiameter);
  QImage tip(side, side, QImage::Format_ARGB32_Premultiplied);
  const double r = kDiameter / 2;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      const int a = static_cast<int>(std::lround(255 * std::clamp((1 - d) / (1 - kHardness), 0.0, 1.0)));
      tip.setPixel(x, y, qRgba(a, a, a, a));
    }
  }
  return tip;
}

inline StampBrush softRoundBrush() {
  StampBrush brush;
  brush.id = QStringLiteral("stamp.bench.soft_round");
  brush.tipImage = softRoundTip();
  brush.spacing = kSpacing;
  brush.hardness = kHardness;
  brush.pressureToSize = 0;
  brush.flow = 1;
  return brush;
}

inline DrawStroke straightStroke() {
  DrawStroke stroke;
  stroke.points = {StrokePoint(QPointF(48, kRow), 1.0), StrokePoint(QPointF(4048, kRow), 1.0)};
  stroke.width = kDiameter;
  stroke.color = 0xFF000000;
  stroke.seed = 1;
  return stroke;
}

}  // namespace orv::bench
