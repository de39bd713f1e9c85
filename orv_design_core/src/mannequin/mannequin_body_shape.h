#pragma once

namespace orv {

// The proportions of the mannequin's body; 1 is the base proportion.
struct MannequinBodyShape {
  double heightScale = 1.0;
  double shoulderScale = 1.0;
  double hipScale = 1.0;
  double limbThickness = 1.0;
  double torsoLength = 1.0;
  friend bool operator==(const MannequinBodyShape&, const MannequinBodyShape&) = default;
};

}  // namespace orv
