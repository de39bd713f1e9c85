#pragma once

namespace orv {

// Where the mannequin view looks from.
struct MannequinCamera {
  double azimuth = 0.42;
  double elevation = 0.18;
  double distance = 2.6;
  friend bool operator==(const MannequinCamera&, const MannequinCamera&) = default;
};

}  // namespace orv
