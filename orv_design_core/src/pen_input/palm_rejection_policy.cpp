#include "orv_design_core/src/pen_input/palm_rejection_policy.h"

#include <cmath>

namespace orv {

PalmVerdict PalmRejectionPolicy::onDown(PointerDeviceKind kind, bool penLike, bool penSeen, bool stylusActive,
                                        double radiusMajor) const {
  if (penLike || !enabled || kind != PointerDeviceKind::touch) return PalmVerdict::ink;
  if (std::isfinite(radiusMajor) && radiusMajor > touchRadiusLimit) return PalmVerdict::reject;
  if (stylusActive) return PalmVerdict::navigateOnly;
  if (pencilOnly && penSeen) return PalmVerdict::navigateOnly;
  return PalmVerdict::ink;
}

bool PalmRejectionPolicy::retroactiveCancel(std::int64_t nowUs, std::int64_t strokeStartUs) const {
  if (!enabled) return false;
  const std::int64_t elapsed = nowUs - strokeStartUs;
  return elapsed >= 0 && elapsed <= retroactiveWindowUs;
}

int countFingerPointers(const std::set<int>& activePointers, const std::set<int>& penPointers) {
  int count = 0;
  for (int id : activePointers) {
    if (!penPointers.count(id)) ++count;
  }
  return count;
}

int navigationPointerCount(const std::set<int>& activePointers, const std::set<int>& penPointers) {
  // With no pen among the active pointers every pointer is a finger, so both counts agree.
  return countFingerPointers(activePointers, penPointers);
}

}  // namespace orv
