#pragma once

// The filters of the CPU adjustment pipeline as pure functions over straight RGBA bytes:
// edge-preserving noise reduction, a separable Gaussian, the unsharp mask with threshold,
// the colour filters and the HSL conversions they use. Every per-pixel step leaves
// transparent pixels as they are; only the blur reads them.

#include <array>
#include <cstdint>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

using Rgb = std::array<double, 3>;

class PhotoFiltersCpu {
 public:
  static std::vector<std::uint8_t> rumore(const std::vector<std::uint8_t>& pixels, int width, int height,
                                          double strength);
  static std::vector<std::uint8_t> gaussian(const std::vector<std::uint8_t>& pixels, int width, int height,
                                            double sigma);
  static std::vector<std::uint8_t> nitidezza(const std::vector<std::uint8_t>& pixels, int width, int height,
                                             const PhotoFilters& filters);
  // In place: global hue, neutrals, hue ranges, colour balance, posterize, threshold.
  static void colore(std::vector<std::uint8_t>& pixels, const PhotoFilters& filters);

  // Channels on 0..1.
  static Rgb globale(const Rgb& c, const PhotoFilters& f);
  static Rgb neutri(const Rgb& c, const HueShift& shift);
  static Rgb _tinte(const Rgb& c, const std::array<HueShift, PhotoFilters::kHueRanges>& tinte);

  // Hue in degrees 0..360, saturation and lightness 0..1.
  static Rgb rgbToHsl(double r, double g, double b);
  static Rgb hslToRgb(double hue, double saturation, double lightness);
  static double _smooth(double a, double b, double x);
};

// The normalised Gaussian kernel of radius ceil(3 sigma), from -radius to radius.
std::vector<double> gaussianKernel(double sigma);

// The hue centres of the eight ranges and the span of each to the next centre.
inline constexpr std::array<double, 8> kHueCentres = {0, 30, 60, 120, 180, 240, 270, 300};

}  // namespace orv
