#include "orv_design_core/src/photo/image_histogram.h"

#include <algorithm>

#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/tone_curve.h"

namespace orv {

ImageHistogram ImageHistogram::fromRgba(const std::vector<std::uint8_t>& px) {
  ImageHistogram h;
  for (std::size_t at = 0; at + 3 < px.size(); at += 4) {
    if (px[at + 3] < 8) continue;
    ++h.red[px[at]];
    ++h.green[px[at + 1]];
    ++h.blue[px[at + 2]];
    ++h.luminance[toByte(0.299 * px[at] + 0.587 * px[at + 1] + 0.114 * px[at + 2])];
  }
  return h;
}

std::optional<ImageHistogram> ImageHistogram::of(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  const bool small = std::max(image.width(), image.height()) <= 256;
  const std::vector<std::uint8_t> bytes = straightRgba(small ? image : PhotoGpu::downscaled(image, 256));
  if (bytes.empty()) return std::nullopt;
  return fromRgba(bytes);
}

QCoro::Task<std::optional<ImageHistogram>> ImageHistogram::compute(QImage image) {
  co_return of(image);
}

std::uint32_t ImageHistogram::peak(ToneChannel channel) const {
  const Bins* bins[] = {&luminance, &red, &green, &blue};
  const Bins& b = *bins[std::size_t(channel)];
  return *std::max_element(b.begin(), b.end());
}

}  // namespace orv
