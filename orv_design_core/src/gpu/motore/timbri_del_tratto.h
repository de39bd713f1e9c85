#pragma once

// The engine's pointer sample, in engine (native) pixels, as its stroke stamper takes it.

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

}  // namespace orv
