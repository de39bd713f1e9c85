#include "orv_design_core/src/painter_rules/layer_raster_bake_guard.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace orv {
namespace {

constexpr std::array<const char*, 6> kStampInkPrefixes = {"pen.tip.", "machine.", "imported.",
                                                          "needle.",  "tattoo.",  "blowout."};

}  // namespace

bool LayerRasterBakeGuard::shouldCommitBake(const QImage& image, const DesignLayer& layer) {
  return !layerHasStampInk(layer) || _imageHasVisibleInk(image);
}

bool LayerRasterBakeGuard::layerHasStampInk(const DesignLayer& layer) {
  if (!layer.machineStrokes.empty()) return true;
  return std::any_of(layer.strokes.begin(), layer.strokes.end(), [](const DrawStrokePtr& stroke) {
    if (!stroke || !stroke->brushId) return false;
    return std::any_of(kStampInkPrefixes.begin(), kStampInkPrefixes.end(), [&](const char* prefix) {
      return stroke->brushId->startsWith(QLatin1String(prefix));
    });
  });
}

bool LayerRasterBakeGuard::_imageHasVisibleInk(const QImage& image) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
  // Straight or premultiplied, alpha is the top byte of every 32-bit pixel.
  const QImage pixels =
      image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
          ? image
          : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (pixels.isNull()) return false;
  const std::int64_t width = pixels.width();
  const std::int64_t count = width * pixels.height();
  const std::int64_t stride = strideForPixels(count, width, pixels.height());
  for (std::int64_t i = 0; i < count; i += stride) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(static_cast<int>(i / width)));
    if (qAlpha(row[i % width]) > kInkAlphaFloor) return true;
  }
  return false;
}

std::int64_t LayerRasterBakeGuard::strideForPixels(std::int64_t pixels, std::int64_t width,
                                                   std::int64_t height) {
  if (pixels <= kSampleBudget) return 1;
  std::int64_t c = std::min(height, pixels / kSampleBudget);
  if (c <= 0) return 1;
  for (; c > 1; --c) {
    if (std::gcd(c, width) == 1) return c;
  }
  return 1;
}

}  // namespace orv
