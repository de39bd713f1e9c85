#pragma once

// The ten basic sliders applied on the CPU: a self-contained job of the clamped and scaled
// slider values, run on a background worker over the image's straight RGBA bytes. The GPU
// base shader takes the same prepared values (PhotoEditJob::values).

#include <qcoro/qcorotask.h>

#include <QImage>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

struct PhotoEditJob {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  double brightnessOffset = 0;
  double contrastFactor = 1;
  double saturationFactor = 1;
  double exposureOffset = 0;
  double warmth = 0;
  double highlights = 0;
  double shadows = 0;
  double sharpness = 0;
  double vignette = 0;
  double blackPoint = 0;

  // The prepared values without pixels.
  static PhotoEditJob of(const PhotoEditParams& params);
  // Brightness offset to black point, in that order.
  std::array<double, 10> values() const;
};

class PhotoEditProcessor {
 public:
  // The same image when all ten sliders are 0; none when the image has no pixels.
  static QCoro::Task<std::optional<QImage>> apply(QImage image, PhotoEditParams params);

  // The pixel function of the worker, over straight RGBA bytes: processes every pixel with
  // some alpha, then sharpens above a sharpness of 0.02.
  static std::vector<std::uint8_t> _processPhoto(PhotoEditJob job);
  // A 3 x 3 box unsharp mask of the inner pixels (colour only, transparent pixels kept),
  // reading the neighbourhoods from a copy.
  static void _unsharpMask(std::vector<std::uint8_t>& pixels, int width, int height, double amount);
};

// Straight RGBA bytes of an image, rows top first; empty for a null image.
std::vector<std::uint8_t> straightRgba(const QImage& image);
// An image of straight RGBA bytes (width x height x 4 of them).
QImage imageFromStraightRgba(const std::vector<std::uint8_t>& bytes, int width, int height);

}  // namespace orv
