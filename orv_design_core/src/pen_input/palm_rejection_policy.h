#pragma once

// The decision, made afresh at every pointer down, whether a touch may ink, may only
// navigate, or is a resting palm to be ignored; and the finger counts of navigation.

#include <cstdint>
#include <optional>
#include <set>

#include "orv_design_core/src/pen_input/pointer_event.h"

namespace orv {

enum class PalmVerdict { ink, navigateOnly, reject };

inline constexpr const char* kPalmRejectionPrefKey = "orv_canvas_palm_rejection";
inline constexpr const char* kPencilOnlyPrefKey = "orv_canvas_pencil_only";

struct PalmRejectionPolicy {
  bool enabled = true;
  bool pencilOnly = true;
  double touchRadiusLimit = 26.0;
  std::int64_t retroactiveWindowUs = 150000;

  // From the two stored switches; an absent switch is on.
  static PalmRejectionPolicy fromPreferences(std::optional<bool> enabled, std::optional<bool> pencilOnly) {
    return PalmRejectionPolicy{enabled.value_or(true), pencilOnly.value_or(true)};
  }

  PalmVerdict onDown(PointerDeviceKind kind, bool penLike, bool penSeen, bool stylusActive,
                     double radiusMajor) const;
  // Whether a finger stroke that began at strokeStartUs may still be cancelled as a palm
  // by a pen landing at nowUs.
  bool retroactiveCancel(std::int64_t nowUs, std::int64_t strokeStartUs) const;
};

int countFingerPointers(const std::set<int>& activePointers, const std::set<int>& penPointers);
int navigationPointerCount(const std::set<int>& activePointers, const std::set<int>& penPointers);

}  // namespace orv
