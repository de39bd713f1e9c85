#pragma once

// The value records of a photo edit: the ten basic sliders, four tone curves, levels, an
// optional black-and-white mix and a block of filters. Immutable: an edit builds a changed
// copy. Nothing here clamps; the engines clamp where they use a value.

#include <QPointF>
#include <array>
#include <optional>
#include <vector>

namespace orv {

// The curve an editor changes, and the histogram shown with it.
enum class ToneChannel { master, red, green, blue };

// Which shift the selective-colour controls edit.
enum class ColoreSelettivo { rossi, gialli, neutri };

// The tone range a retouch tool acts on.
enum class ToneRange { ombre, medi, luci };

// A knot list: input level to output level, both on 0..255.
using ToneKnots = std::vector<QPointF>;

// The line from (0, 0) to (255, 255).
const ToneKnots& identityToneCurve();

struct PhotoEditParams {
  double brightness = 0;
  double contrast = 0;
  double saturation = 0;
  double exposure = 0;
  double warmth = 0;
  double sharpness = 0;
  double highlights = 0;
  double shadows = 0;
  double vignette = 0;
  double blackPoint = 0;
  friend bool operator==(const PhotoEditParams&, const PhotoEditParams&) = default;
};

struct ToneLevels {
  double inputBlack = 0;
  double inputWhite = 255;
  double gamma = 1;
  double outputBlack = 0;
  double outputWhite = 255;
  friend bool operator==(const ToneLevels&, const ToneLevels&) = default;
};

// Weights of the channels in the grey of a black-and-white conversion; not normalised.
struct MonoMix {
  double r = 0.3;
  double g = 0.59;
  double b = 0.11;
  friend bool operator==(const MonoMix&, const MonoMix&) = default;
};

// The shift of one hue range, or of the neutrals; each meant for -1..1.
struct HueShift {
  double hue = 0;
  double sat = 0;
  double lum = 0;
  friend bool operator==(const HueShift&, const HueShift&) = default;
};

// The shift colour balance adds to each channel in one tone range.
struct ToneBalance {
  double r = 0;
  double g = 0;
  double b = 0;
  friend bool operator==(const ToneBalance&, const ToneBalance&) = default;
};

struct PhotoFilters {
  static constexpr int kHueRanges = 8;

  double rumore = 0;
  double nitidezza = 0;
  // Gaussian sigma of the unsharp mask, in pixels.
  double raggio = 2;
  double sogliaNitidezza = 0;
  // One shift per hue range, by the range's index.
  std::array<HueShift, kHueRanges> tinte{};
  ToneBalance ombre;
  ToneBalance medi;
  ToneBalance luci;
  bool mantieniLuminosita = true;
  // Levels per channel; 0 and 1 mean off.
  int posterizza = 0;
  std::optional<double> soglia;
  // Degrees: the global hue rotation, or the hue when colourising.
  double tonalita = 0;
  bool colora = false;
  double forzaColora = 0.3;
  HueShift neutri;
  friend bool operator==(const PhotoFilters&, const PhotoFilters&) = default;
};

struct PhotoAdjustments {
  PhotoEditParams params;
  ToneKnots master = identityToneCurve();
  ToneKnots red = identityToneCurve();
  ToneKnots green = identityToneCurve();
  ToneKnots blue = identityToneCurve();
  ToneLevels levels;
  std::optional<MonoMix> mono;
  PhotoFilters filters;

  // The all-default set that sessions start from.
  static const PhotoAdjustments& identity();

  friend bool operator==(const PhotoAdjustments&, const PhotoAdjustments&) = default;
};

}  // namespace orv
