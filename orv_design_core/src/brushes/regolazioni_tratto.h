#pragma once

// Per-stroke brush adjustments: how far the user moved a brush's flow, spacing, scatter,
// size jitter and rotation away from its factory values. Strokes keep one only when it is
// not neutral.

#include <cstddef>
#include <optional>

#include "orv_design_core/src/brushes/stamp_brush.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

struct RegolazioniTratto {
  // Absolute tolerance under which a field counts as its neutral value.
  static constexpr double kTolerance = 0.0001;

  double flow = 1;        // ratio current / factory
  double spacing = 1;     // ratio current / factory
  double scatter = 0;     // current minus factory
  double sizeJitter = 0;  // current minus factory
  double rotation = 0;    // current minus factory angle jitter

  // The five brush values the adjustments compare.
  struct Valori {
    double scatter = 0;
    double flow = 1;
    double angleJitter = 0;
    double spacing = 0;
    double sizeJitter = 0;
    static Valori of(const StampBrush& brush);
  };

  // Adjustments from the factory values to the current ones; none when neutral.
  static std::optional<RegolazioniTratto> tra(const Valori& factory, const Valori& current);
  static std::optional<RegolazioniTratto> tra(const StampBrush& factory, const StampBrush& current);

  // Every field within the tolerance of its neutral value (NaN never is).
  bool neutre() const;

  // Only the fields that differ from neutral; a neutral record gives {}.
  Json toJson() const;
  // None unless an object that reads as non-neutral; unreadable fields read as neutral.
  static std::optional<RegolazioniTratto> fromJson(const Json& value);

  // Plain double comparison: a NaN field makes the records unequal.
  bool operator==(const RegolazioniTratto&) const = default;
  std::size_t hash() const;
};

}  // namespace orv

template <>
struct std::hash<orv::RegolazioniTratto> {
  std::size_t operator()(const orv::RegolazioniTratto& r) const { return r.hash(); }
};
