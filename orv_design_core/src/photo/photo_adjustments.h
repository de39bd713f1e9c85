#pragma once

// The value records of a photo edit: the ten basic sliders, four tone curves, levels, an
// optional black-and-white mix and a block of filters, with their short-key JSON. Immutable:
// an edit builds a changed copy. Nothing here clamps but the JSON readers of the filters;
// the engines clamp where they use a value. Equality compares doubles exactly (0 equals -0,
// a NaN field is unequal even to itself), knots included.

#include <QPointF>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {

// The curve an editor changes, and the histogram shown with it.
enum class ToneChannel { master, red, green, blue };

// The eight hue ranges of the selective shifts, by their index in `PhotoFilters::tinte`
// (centres 0, 30, 60, 120, 180, 240, 270 and 300 degrees).
enum class HueRange { rosso, arancio, giallo, verde, ciano, blu, viola, magenta };

// Which shift the selective-colour controls edit.
enum class ColoreSelettivo { rossi, gialli, neutri };

// The tone range a retouch tool acts on.
enum class ToneRange { ombre, medi, luci };

// A knot list: input level to output level, both on 0..255.
using ToneKnots = std::vector<QPointF>;

// The line from (0, 0) to (255, 255).
const ToneKnots& identityToneCurve();

// Exact, element by element.
bool sameKnots(const ToneKnots& a, const ToneKnots& b);
Json knotsToJson(const ToneKnots& knots);
// Anything but a list, or fewer than two [x, y] pairs of numbers, is the identity curve;
// otherwise the knots are normalised (ToneCurve::normalize).
ToneKnots knotsFromJson(const Json& value);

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

  // All ten exactly 0.
  bool isZero() const;

  // Only the keys whose value is not 0.
  Json toJson() const;
  static PhotoEditParams fromJson(const Json& value);

  friend bool operator==(const PhotoEditParams&, const PhotoEditParams&) = default;
};

struct ToneLevels {
  double inputBlack = 0;
  double inputWhite = 255;
  double gamma = 1;
  double outputBlack = 0;
  double outputWhite = 255;

  // The levels output of an input level, neither clamped nor rounded.
  double map(double x) const;
  // Exactly 0, 255, 1, 0, 255.
  bool isIdentity() const;

  Json toJson() const;
  static ToneLevels fromJson(const Json& value);

  friend bool operator==(const ToneLevels&, const ToneLevels&) = default;
};

// Weights of the channels in the grey of a black-and-white conversion; not normalised.
struct MonoMix {
  double r = 0.3;
  double g = 0.59;
  double b = 0.11;

  Json toJson() const;
  static MonoMix fromJson(const Json& value);

  friend bool operator==(const MonoMix&, const MonoMix&) = default;
};

// The shift of one hue range, or of the neutrals; each meant for -1..1.
struct HueShift {
  double hue = 0;
  double sat = 0;
  double lum = 0;

  // All three below 0.0001 in magnitude.
  bool isZero() const;

  Json toJson() const;
  // A list of exactly three gives the values clamped to -1..1; anything else is zero.
  static HueShift fromJson(const Json& value);

  friend bool operator==(const HueShift&, const HueShift&) = default;
};

// The shift colour balance adds to each channel in one tone range.
struct ToneBalance {
  double r = 0;
  double g = 0;
  double b = 0;

  bool isZero() const;

  Json toJson() const;
  static ToneBalance fromJson(const Json& value);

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

  bool neutriOn() const { return !neutri.isZero(); }
  bool tinteOn() const;
  bool bilanciamentoOn() const { return !ombre.isZero() || !medi.isZero() || !luci.isZero(); }
  bool globaleOn() const;
  bool coloreOn() const;
  bool isIdentity() const;

  // A copy with the shift of one range replaced.
  PhotoFilters withTinta(HueRange range, const HueShift& shift) const;

  // Only the keys whose condition holds (an off filter is not written).
  Json toJson() const;
  // Clamps every value it reads to the filter's range.
  static PhotoFilters fromJson(const Json& value);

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

  // No mix, identity levels and four identity curves: the channel table changes nothing.
  bool lutIsIdentity() const;
  bool isIdentity() const;

  const ToneKnots& curve(ToneChannel channel) const;
  // A copy with that channel's curve replaced, stored as given (not normalised).
  PhotoAdjustments withCurve(ToneChannel channel, ToneKnots knots) const;
  // For rendering on a copy reduced by `scale`: the unsharp radius shrinks with it (never
  // below 0.5); the same record when nothing would change.
  PhotoAdjustments scaledFor(double scale) const;

  // 768 bytes: the red, green and blue output of each level, each channel's curve of the
  // master curve of the levels.
  std::array<std::uint8_t, 768> buildChannelLuts() const;

  // "p", "cm", "cr", "cg", "cb", "lv" always, "bn" with a mix, "fx" when filtering.
  Json toJson() const;
  // Never fails: every missing or malformed part gives its default.
  static PhotoAdjustments fromJson(const Json& value);

  friend bool operator==(const PhotoAdjustments& a, const PhotoAdjustments& b);
};

// Equal records hash alike.
std::size_t hashOf(const PhotoEditParams& p);
std::size_t hashOf(const PhotoFilters& f);
std::size_t hashOf(const PhotoAdjustments& a);

// Combines hashes; doubles hashed so that 0 and -0 agree.
class HashMix {
 public:
  HashMix& add(double v);
  HashMix& add(std::uint64_t v);
  HashMix& add(const QPointF& p) { return add(p.x()).add(p.y()); }
  std::size_t value() const { return std::size_t(h_); }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace orv
