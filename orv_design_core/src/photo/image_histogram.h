#pragma once

// The 256-bin luminance and channel counters of an image read at most 256 px on its long
// side; built once, never changed.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

struct ImageHistogram {
  using Bins = std::array<std::uint32_t, 256>;

  // Bin i counts the pixels whose value (or rounded luminance) is i.
  Bins luminance{};
  Bins red{};
  Bins green{};
  Bins blue{};

  // Of a copy 256 px long when the image is longer; none for an image without pixels.
  static QCoro::Task<std::optional<ImageHistogram>> compute(QImage image);
  static std::optional<ImageHistogram> of(const QImage& image);
  // Straight RGBA bytes; pixels with alpha below 8 are not counted.
  static ImageHistogram fromRgba(const std::vector<std::uint8_t>& bytes);
  // The largest counter of the channel's bins (`master`: luminance), 0 when all are.
  std::uint32_t peak(ToneChannel channel) const;

  friend bool operator==(const ImageHistogram&, const ImageHistogram&) = default;
};

}  // namespace orv
