#pragma once

// The perspective camera of a native 3D body view: an orbit about a centre.

#include <array>

namespace orv {

struct CameraProspettica {
  // Radians: the orbit angle about the vertical axis and its elevation.
  double azimuth = 0;
  double elevazione = 0;
  // From the orbit's target.
  double distanza = 1;
  // Added to the centre.
  std::array<double, 3> pan{};
  std::array<double, 3> centro{};
  // Vertical field of view, degrees.
  double campo = 45;

  // The orbit's target: centro + pan.
  std::array<double, 3> bersaglio() const {
    return {centro[0] + pan[0], centro[1] + pan[1], centro[2] + pan[2]};
  }
  // The eye: the target plus distanza along the azimuth and elevation.
  std::array<double, 3> posizione() const;
  friend bool operator==(const CameraProspettica&, const CameraProspettica&) = default;
};

}  // namespace orv
