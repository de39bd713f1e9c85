#pragma once

// The size rules of a layer bake: how many bitmap pixels a logical unit gets, and the caps
// on the bitmap's longer side and its area.

#include <QSize>
#include <QSizeF>

namespace orv {

class LayerRasterBakeMetrics {
 public:
  static constexpr int kSideCap = 6144;
  static constexpr double kAreaCap = 16'777'216;

  // Bitmap pixels per logical unit for the device pixel ratio and the export pixel scale.
  static double bakeScale(double devicePixelRatio, int exportPixelScale = 1);
  // Whole pixels for a logical size at scale s, the longer side capped keeping the aspect;
  // the zero size when a side is below 1 (or not a number).
  static QSize pixelSizeForLogical(QSizeF size, double s);
  // The factor pixelSizeForLogical applied beyond s to stay within the side cap (1 when none).
  static double capFactor(QSizeF size, double s);
  static bool bakeSideWithinCap(QSizeF size, double s);
  static bool bakeAreaWithinCap(QSizeF size, double s);
  static bool bakeWithinCap(QSizeF size, double s) {
    return bakeAreaWithinCap(size, s) && bakeSideWithinCap(size, s);
  }
};

}  // namespace orv
