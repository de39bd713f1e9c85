#include "orv_design_core/src/painter_rules/canvas_wet_mix_sampler.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv {

namespace {

int clampIndex(double v, int size) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(size - 1)));
}

}  // namespace

CanvasWetMixSampler::CanvasWetMixSampler(int width, int height, std::vector<std::uint8_t> bytes, double scale)
    : width_(width),
      height_(height),
      bytes_(std::move(bytes)),
      scale_(std::isfinite(scale) && scale > 0 ? scale : 1) {
  if (width <= 0 || height <= 0 ||
      bytes_.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw std::invalid_argument("CanvasWetMixSampler: bytes do not fit the size");
  }
}

std::shared_ptr<const CanvasWetMixSampler> CanvasWetMixSampler::fromImage(const QImage& image, double scale) {
  auto bytes = uiImageToRgbaBytes(image);
  if (!bytes) throw std::runtime_error("CanvasWetMixSampler: image.toByteData(rawRgba) failed");
  return std::make_shared<const CanvasWetMixSampler>(image.width(), image.height(), std::move(*bytes), scale);
}

QColor CanvasWetMixSampler::sampleStraight(QPointF position) const {
  // The snapshot is drawn at `scale` pixels per canvas unit, so the canvas position is
  // scaled before it picks a pixel.
  const int x = clampIndex(position.x() * scale_, width_);
  const int y = clampIndex(position.y() * scale_, height_);
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return QColor(bytes_[i], bytes_[i + 1], bytes_[i + 2], bytes_[i + 3]);
}

}  // namespace orv
