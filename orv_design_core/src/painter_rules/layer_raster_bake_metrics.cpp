#include "orv_design_core/src/painter_rules/layer_raster_bake_metrics.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

constexpr double kExportStep = 0.28;

bool finitePositive(double w, double h) {
  return std::isfinite(w) && std::isfinite(h) && w >= 1 && h >= 1;
}

}  // namespace

double LayerRasterBakeMetrics::bakeScale(double devicePixelRatio, int exportPixelScale) {
  const double d = std::isfinite(devicePixelRatio) ? std::clamp(devicePixelRatio, 1.0, 4.0) : 1.0;
  const int e = std::clamp(exportPixelScale, 1, 3);
  const double floor = d >= 2 ? 2.0 : 1.75;
  return std::clamp(d * (1 + (e - 1) * kExportStep), floor, 3.25);
}

double LayerRasterBakeMetrics::capFactor(QSizeF size, double s) {
  const double w = std::round(size.width() * s), h = std::round(size.height() * s);
  const double larger = std::max(w, h);
  return std::isfinite(larger) && larger > kSideCap ? kSideCap / larger : 1.0;
}

QSize LayerRasterBakeMetrics::pixelSizeForLogical(QSizeF size, double s) {
  if (!(size.width() >= 1) || !(size.height() >= 1) || !std::isfinite(s) || !(s > 0)) return QSize(0, 0);
  double w = std::round(size.width() * s), h = std::round(size.height() * s);
  if (!std::isfinite(w) || !std::isfinite(h)) return QSize(0, 0);
  const double larger = std::max(w, h);
  if (larger > kSideCap) {
    w = std::clamp(std::round(w * kSideCap / larger), 1.0, double(kSideCap));
    h = std::clamp(std::round(h * kSideCap / larger), 1.0, double(kSideCap));
  }
  if (w < 1 || h < 1) return QSize(0, 0);
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

bool LayerRasterBakeMetrics::bakeSideWithinCap(QSizeF size, double s) {
  const double w = size.width() * s, h = size.height() * s;
  return finitePositive(w, h) && std::max(w, h) <= kSideCap;
}

bool LayerRasterBakeMetrics::bakeAreaWithinCap(QSizeF size, double s) {
  const double w = size.width() * s, h = size.height() * s;
  return finitePositive(w, h) && w * h <= kAreaCap;
}

}  // namespace orv
