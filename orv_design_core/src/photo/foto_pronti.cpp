#include "orv_design_core/src/photo/foto_pronti.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orv {

double percentile(const ImageHistogram& histogram, double q) {
  std::uint64_t total = 0;
  for (std::uint32_t c : histogram.luminance) total += c;
  if (total == 0) return q < 0.5 ? 0 : 255;
  const double target = double(total) * std::clamp(q, 0.0, 1.0);
  std::uint64_t running = 0;
  for (std::size_t j = 0; j < 256; ++j) {
    running += histogram.luminance[j];
    if (double(running) >= target) return double(j);
  }
  return 255;
}

ToneLevels livelliAuto(const ImageHistogram& h) {
  const double lo = std::min(percentile(h, 0.005), 60.0);
  const double hi = std::max(percentile(h, 0.995), 190.0);
  const double t = std::clamp((percentile(h, 0.5) - lo) / (hi - lo), 0.02, 0.98);
  const double gamma = std::round(std::clamp(std::log(t) / std::log(0.5), 0.7, 1.6) * 100) / 100;
  return ToneLevels{lo, hi, gamma, 0, 255};
}

PhotoAdjustments conAuto(const PhotoAdjustments& adjustments, const ImageHistogram& histogram) {
  PhotoAdjustments out = adjustments;
  out.levels = livelliAuto(histogram);
  return out;
}

bool eAuto(const PhotoAdjustments& adjustments, const std::optional<ImageHistogram>& histogram) {
  if (!histogram || adjustments.levels.isIdentity()) return false;
  return adjustments.levels == livelliAuto(*histogram);
}

namespace {

// The percentile, or the look's default without a histogram.
double p(const std::optional<ImageHistogram>& h, double q, double fallback) {
  return h ? percentile(*h, q) : fallback;
}

ToneLevels cut(double black, double white, double gamma, double blackMax) {
  return ToneLevels{std::clamp(black, 0.0, blackMax), std::clamp(std::max(white, black + 30), 40.0, 255.0),
                    gamma, 0, 255};
}

}  // namespace

PhotoAdjustments pronto(FotoPronto look, const std::optional<ImageHistogram>& h) {
  PhotoAdjustments a;
  switch (look) {
    case FotoPronto::pelle:
      a.params.warmth = 0.08;
      a.params.sharpness = 0.25;
      a.params.highlights = -0.2;
      a.params.shadows = 0.25;
      if (h) a.levels = livelliAuto(*h);
      break;
    case FotoPronto::stencil:
      a.params.contrast = 0.4;
      a.params.sharpness = 0.5;
      a.levels = cut(p(h, 0.15, 50), p(h, 0.85, 200), 1, 200);
      a.mono = MonoMix{0.3, 0.59, 0.11};
      break;
    case FotoPronto::schizzo:
      a.params.sharpness = 0.3;
      a.levels = cut(p(h, 0.02, 20), p(h, 0.6, 170), 0.8, 120);
      a.mono = MonoMix{0.3, 0.59, 0.11};
      break;
  }
  return a;
}

std::optional<FotoPronto> qualePronto(const PhotoAdjustments& adjustments,
                                      const std::optional<ImageHistogram>& histogram) {
  for (FotoPronto look : {FotoPronto::pelle, FotoPronto::stencil, FotoPronto::schizzo})
    if (pronto(look, histogram) == adjustments) return look;
  return std::nullopt;
}

}  // namespace orv
