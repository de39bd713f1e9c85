#include "orv_design_core/src/photo/photo_edit_processor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "orv_design_core/src/photo/tone_curve.h"
#include "platform/src/async.h"

namespace orv {

PhotoEditJob PhotoEditJob::of(const PhotoEditParams& p) {
  PhotoEditJob j;
  j.brightnessOffset = 0.18 * std::clamp(p.brightness, -1.0, 1.0);
  j.contrastFactor = 1 + 0.85 * std::clamp(p.contrast, -1.0, 1.0);
  j.saturationFactor = 1 + std::clamp(p.saturation, -1.0, 1.0);
  j.exposureOffset = 0.35 * std::clamp(p.exposure, -1.0, 1.0);
  j.warmth = std::clamp(p.warmth, -1.0, 1.0);
  j.highlights = std::clamp(p.highlights, -1.0, 1.0);
  j.shadows = std::clamp(p.shadows, -1.0, 1.0);
  j.sharpness = std::clamp(p.sharpness, 0.0, 1.0);
  j.vignette = std::clamp(p.vignette, 0.0, 1.0);
  j.blackPoint = std::clamp(p.blackPoint, 0.0, 0.9);
  return j;
}

std::array<double, 10> PhotoEditJob::values() const {
  return {brightnessOffset, contrastFactor, saturationFactor, exposureOffset, warmth,
          highlights,       shadows,        sharpness,        vignette,       blackPoint};
}

std::vector<std::uint8_t> PhotoEditProcessor::_processPhoto(PhotoEditJob job) {
  std::vector<std::uint8_t>& px = job.pixels;
  const int w = job.width;
  const int h = job.height;
  const bool blackOn = job.blackPoint > 0.001;
  const double blackDiv = std::max(1 - job.blackPoint, 0.001);
  const bool vignetteOn = job.vignette > 0.001;
  const double sy = h < 2 ? 0 : 1.0 / (h - 1);
  const double sx = w < 2 ? 0 : 1.0 / (w - 1);
  const double offset = job.exposureOffset + job.brightnessOffset;
  for (int y = 0; y < h; ++y) {
    const double ny = vignetteOn ? y * sy * 2 - 1 : 0;
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = px.data() + (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
      if (p[3] == 0) continue;
      double c[3] = {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
      if (blackOn)
        for (double& v : c) v = clamp01((v - job.blackPoint) / blackDiv);
      for (double& v : c) v = clamp01((v + offset - 0.5) * job.contrastFactor + 0.5);
      const double y0 = luma(c[0], c[1], c[2]);
      const double k =
          y0 > 0.55 ? 1 - (y0 - 0.55) * job.highlights * 0.65 : 1 + (0.55 - y0) * job.shadows * 0.45;
      for (double& v : c) v = clamp01(v * k);
      if (job.saturationFactor != 1) {
        const double y1 = luma(c[0], c[1], c[2]);
        for (double& v : c) v = clamp01((v - y1) * job.saturationFactor + y1);
      }
      if (std::abs(job.warmth) > 0.001) {
        c[0] = clamp01(c[0] + 0.08 * job.warmth);
        c[2] = clamp01(c[2] - 0.06 * job.warmth);
      }
      if (vignetteOn) {
        const double nx = x * sx * 2 - 1;
        const double d = std::clamp((std::sqrt(nx * nx + ny * ny) * 0.70710678 - 0.45) / 0.55, 0.0, 1.0);
        const double f = 1 - job.vignette * 0.85 * d * d;
        for (double& v : c) v *= f;
      }
      for (int i = 0; i < 3; ++i) p[i] = toByte(c[i] * 255);
    }
  }
  if (job.sharpness > 0.02) _unsharpMask(px, w, h, job.sharpness * 0.55);
  return std::move(px);
}

void PhotoEditProcessor::_unsharpMask(std::vector<std::uint8_t>& pixels, int w, int h, double amount) {
  if (w < 3 || h < 3) return;
  const std::vector<std::uint8_t> src = pixels;
  const std::size_t row = std::size_t(w) * 4;
  for (int y = 1; y < h - 1; ++y) {
    for (int x = 1; x < w - 1; ++x) {
      const std::size_t at = std::size_t(y) * row + std::size_t(x) * 4;
      // A transparent pixel's colour is meaningless; changing it would show as a glow once
      // anything premultiplies it again.
      if (src[at + 3] == 0) continue;
      for (std::size_t ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int yy = y - 1; yy <= y + 1; ++yy)
          for (int xx = x - 1; xx <= x + 1; ++xx)
            sum += src[std::size_t(yy) * row + std::size_t(xx) * 4 + ch];
        const double v = src[at + ch];
        pixels[at + ch] = toByte(v + (v - sum / 9.0) * amount);
      }
    }
  }
}

std::vector<std::uint8_t> straightRgba(const QImage& image) {
  if (image.isNull()) return {};
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const std::size_t row = std::size_t(rgba.width()) * 4;
  std::vector<std::uint8_t> out(row * std::size_t(rgba.height()));
  for (int y = 0; y < rgba.height(); ++y)
    std::memcpy(out.data() + row * std::size_t(y), rgba.constScanLine(y), row);
  return out;
}

QImage imageFromStraightRgba(const std::vector<std::uint8_t>& bytes, int width, int height) {
  QImage out(width, height, QImage::Format_RGBA8888);
  const std::size_t row = std::size_t(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(out.scanLine(y), bytes.data() + row * std::size_t(y), row);
  return out;
}

QCoro::Task<std::optional<QImage>> PhotoEditProcessor::apply(QImage image, PhotoEditParams params) {
  if (params.isZero()) co_return image;
  PhotoEditJob job = PhotoEditJob::of(params);
  job.pixels = straightRgba(image);
  if (job.pixels.empty()) co_return std::nullopt;
  job.width = image.width();
  job.height = image.height();
  auto work = [job = std::move(job)]() mutable { return _processPhoto(std::move(job)); };
  const std::vector<std::uint8_t> bytes = co_await runOnWorker(std::move(work));
  co_return imageFromStraightRgba(bytes, image.width(), image.height());
}

}  // namespace orv
