#pragma once

// What travels on the engine channel: pen samples, the channel's brush kinds and the
// stamp parameters of a brush.

#include <cstdint>
#include <vector>

#include "orv_design_core/src/brushes/gpu_brush_kind.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"

namespace orv::metal {

// One pen sample in native pixels: the record the engine's stroke stamper takes, so the
// editor queues exactly what the engine reads.
using MetalPointerSample = orv::GpuPointerSample;

// The channel's brush kinds are the engine's, with the same native integers.
using MetalBrushKind = orv::GpuBrushKind;

// How a brush lays its stamps; the defaults are those of a brush that names none.
struct MetalStampParams {
  double flow = 0;
  double spacingFrac = 0.15;
  double grainDepth = 0;
  double grainScale = 256;
  bool grainAnchored = true;
  double angleJitter = 0;
  double sizeJitter = 0;
  double scatter = 0;
  bool followDirection = false;

  friend bool operator==(const MetalStampParams&, const MetalStampParams&) = default;
};

// Six little-endian float32 per sample (x, y, pressure, tilt, azimuth, timestampSec).
std::vector<std::uint8_t> packPointerSamplesFloat32(const std::vector<MetalPointerSample>& samples);

}  // namespace orv::metal
