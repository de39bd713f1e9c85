#pragma once

// A pixel snapshot of the active layer from which wet stamps pick up the colour under them.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orv {

class CanvasWetMixSampler {
 public:
  // Premultiplied RGBA bytes of a width × height snapshot drawn at `scale` snapshot pixels
  // per canvas unit. Throws std::invalid_argument when the bytes do not fit the size.
  CanvasWetMixSampler(int width, int height, std::vector<std::uint8_t> bytes, double scale = 1);

  // A sampler over a copy of the image's raw premultiplied RGBA pixels. Throws
  // std::runtime_error("CanvasWetMixSampler: image.toByteData(rawRgba) failed") when the
  // pixels cannot be read.
  static std::shared_ptr<const CanvasWetMixSampler> fromImage(const QImage& image, double scale = 1);

  // The colour of the snapshot pixel under a canvas position (never none): positions off
  // the snapshot take the nearest edge pixel; channels are bytes / 255, premultiplied.
  QColor sampleStraight(QPointF position) const;

  int width() const { return width_; }
  int height() const { return height_; }
  double scale() const { return scale_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> bytes_;
  double scale_;
};

using CanvasWetMixSamplerPtr = std::shared_ptr<const CanvasWetMixSampler>;

}  // namespace orv
