#include "orv_design_core/src/brushes/needle_tip_raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/surface/calcola_fuori_dal_filo.h"

namespace orv {
namespace {

struct Dot {
  double cx, cy, rx, ry, angle, opacity, sharpness;
};

class DotWriter {
 public:
  explicit DotWriter(int side) : side_(side), px_(static_cast<size_t>(side) * side * 4, 0) {}

  void write(const Dot& d) {
    if (!(d.rx > 0)) return;
    const double aspect = std::clamp(d.ry / d.rx, 0.25, 1.0);
    const double o = std::clamp(d.opacity, 0.45, 1.0);
    const double c = std::cos(-d.angle), s = std::sin(-d.angle);
    const int c0 = clampIndex(std::floor(d.cx - d.rx - 1)), c1 = clampIndex(std::ceil(d.cx + d.rx + 1));
    const int r0 = clampIndex(std::floor(d.cy - d.rx - 1)), r1 = clampIndex(std::ceil(d.cy + d.rx + 1));
    for (int row = r0; row <= r1; ++row) {
      for (int col = c0; col <= c1; ++col) {
        const double dx = col - d.cx, dy = row - d.cy;
        const double u = dx * c - dy * s;
        const double v = (dx * s + dy * c) / aspect;
        const double t = std::sqrt(u * u + v * v) / d.rx;
        if (t >= 1) continue;
        double a;
        if (t <= 0.28) {
          a = std::pow(1 - t / 0.28, d.sharpness);
        } else if (t <= 0.55) {
          a = (1 - (t - 0.28) / 0.27) * o * 0.85;
        } else {
          const double q = 1 - (t - 0.55) / (1 - 0.55);
          a = o * 0.35 * q * q;
        }
        if (!(a > 0.01)) continue;
        const auto value = static_cast<std::uint8_t>(std::clamp(std::round(a * 255), 0.0, 255.0));
        std::uint8_t* p = &px_[(static_cast<size_t>(row) * side_ + col) * 4];
        if (p[3] < value) {
          p[0] = p[1] = p[2] = 255;
          p[3] = value;
        }
      }
    }
  }

  std::vector<std::uint8_t> take() { return std::move(px_); }

 private:
  int clampIndex(double v) const {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, 0.0, double(side_ - 1)));
  }

  int side_;
  std::vector<std::uint8_t> px_;
};

// The largest reach of the bundle across (lateral) or in depth (squashed by squash).
double reach(const std::vector<NeedleTrackConfig>& tracks, double B, double squash) {
  double E = 1e-6;
  for (const auto& t : tracks) E = std::max({E, std::abs(t.lateral * B), std::abs(t.depth * B * squash)});
  return E;
}

}  // namespace

int needleClusterTipRasterPx(int size) {
  return std::clamp(2 * size, 256, 512);
}

std::vector<std::uint8_t> needleClusterTipPixels(int side, TattooNeedlePreset preset) {
  if (side <= 0) return {};
  const std::vector<NeedleTrackConfig> tracks = trackConfigs(preset);
  const double B = barSpreadPx(preset);
  const double c = side / 2.0;
  DotWriter writer(side);
  auto sizeOf = [](const NeedleTrackConfig& t) { return std::clamp(t.sizeMul, 0.5, 1.2); };
  switch (tipFootprint(preset)) {
    case NeedleTipFootprint::roundLiner: {
      const double e = 0.82 * c / reach(tracks, B, 0.58);
      const double g = std::clamp(baseDotRadius(preset) * e * 0.28, 0.85, 0.072 * side);
      for (const auto& t : tracks) {
        const double h = (0.1 * sizeOf(t) + 0.9) * g;
        writer.write(
            {t.lateral * B * e + c, t.depth * B * e * 0.58 + c, h * 1.72, h * 0.54, 0, t.opacityMul, 3.1});
      }
      break;
    }
    case NeedleTipFootprint::roundShader: {
      const double e = 0.76 * c / reach(tracks, B, 0.72);
      const double g = std::clamp(B * e * 0.22, 1.1, 0.09 * side);
      for (const auto& t : tracks) {
        const double h = (0.16 * sizeOf(t) + 0.84) * g;
        writer.write(
            {t.lateral * B * e + c, t.depth * B * e * 0.72 + c, h * 1.85, h * 0.88, 0, t.opacityMul, 1.6});
      }
      break;
    }
    case NeedleTipFootprint::roundMagnum: {
      const double g = std::clamp(0.04 * c, 1.1, 0.082 * side);
      for (const auto& t : tracks) {
        const double phi = t.lateral * std::numbers::pi * 0.4 + std::numbers::pi / 2;
        const double h = (0.14 * sizeOf(t) + 0.86) * g;
        writer.write({std::cos(phi) * 0.36 * c + c,
                      std::sin(phi) * 0.36 * c * 0.58 + t.alongOffset * B * 0.11 + c, h * 1.95, h * 0.7,
                      phi + std::numbers::pi / 2, t.opacityMul, 2.35});
      }
      break;
    }
    case NeedleTipFootprint::flatMagnum: {
      const double g = std::clamp(0.038 * c, 1.0, 0.078 * side);
      for (const auto& t : tracks) {
        const double phi = t.lateral * std::numbers::pi * 0.36 + std::numbers::pi / 2;
        const double h = (0.2 * sizeOf(t) + 0.8) * g;
        writer.write({std::cos(phi) * 0.33 * c + c,
                      std::sin(phi) * 0.33 * c * 0.55 + t.alongOffset * B * 0.12 + c, h * 2.05, h * 0.78,
                      phi + std::numbers::pi / 2, t.opacityMul, 1.72});
      }
      break;
    }
    case NeedleTipFootprint::flatSingle: {
      const double e = 0.34 * c / std::max(B, 1.0);
      const double g = std::clamp(B * e * 0.24, 1.0, 0.085 * side);
      for (const auto& t : tracks) {
        const double h = (0.18 * sizeOf(t) + 0.82) * g;
        writer.write({t.lateral * B * e + c, t.alongOffset * B * e * 0.55 + c, h * 1.95, h * 0.65, 0,
                      t.opacityMul, 1.9});
      }
      break;
    }
  }
  return writer.take();
}

QImage tipImageFromRgba(const std::vector<std::uint8_t>& rgba, int side) {
  if (side <= 0 || rgba.size() != static_cast<size_t>(side) * side * 4) return {};
  QImage raw(rgba.data(), side, side, side * 4, QImage::Format_RGBA8888);
  return raw.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QCoro::Task<QImage> makeNeedleClusterTipImage(int requestedSize, TattooNeedlePreset preset) {
  const int side = needleClusterTipRasterPx(requestedSize);
  auto bytes = co_await calcolaFuoriDalFilo(
      std::pair{side, preset},
      [](std::pair<int, TattooNeedlePreset> job) { return needleClusterTipPixels(job.first, job.second); });
  co_return tipImageFromRgba(bytes, side);
}

QCoro::Task<QImage> makeNeedleGpuFootprintTipImage(int requestedSize, TattooNeedlePreset preset) {
  const int side = needleClusterTipRasterPx(requestedSize);
  auto bytes = co_await calcolaFuoriDalFilo(
      std::pair{side, preset},
      [](std::pair<int, TattooNeedlePreset> job) { return pixelImprontaAgoGpu(job.first, job.second); });
  co_return tipImageFromRgba(bytes, side);
}

}  // namespace orv
