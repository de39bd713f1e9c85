#pragma once

// Touch feedback of the device. Desktops have none: the default answers nothing, and
// tests record what was asked.

#include <vector>

namespace orv {

enum class HapticImpact { light, medium, heavy };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void impact(HapticImpact strength) = 0;
};

// Feels nothing; what a device without a haptic engine has.
class NoHaptics final : public Haptics {
 public:
  void impact(HapticImpact) override {}
};

// Keeps every impact asked for, in order.
class RecordingHaptics final : public Haptics {
 public:
  void impact(HapticImpact strength) override { impacts.push_back(strength); }
  std::vector<HapticImpact> impacts;
};

}  // namespace orv
