#pragma once

// The engine's pointer sample, in engine (native) pixels: what the GPU engine stamps and
// what the CPU painter hands the smudge program's twin.

#include <string>

namespace orv {

struct GpuPointerSample {
  double x = 0;
  double y = 0;
  // As delivered, not clamped.
  double pressure = 0;
  double tilt = 0;
  // Radians.
  double azimuth = 0;
  double timestampSec = 0;

  friend bool operator==(const GpuPointerSample&, const GpuPointerSample&) = default;
};

std::string toString(const GpuPointerSample& sample);

}  // namespace orv
