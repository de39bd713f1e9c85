#include "orv_metal_canvas/src/metal_canvas_types.h"

#include <bit>

namespace orv::metal {

namespace {
void putFloatLE(std::vector<std::uint8_t>& out, double value) {
  const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}
}  // namespace

std::vector<std::uint8_t> packPointerSamplesFloat32(const std::vector<MetalPointerSample>& samples) {
  std::vector<std::uint8_t> out;
  out.reserve(samples.size() * 24);
  for (const MetalPointerSample& s : samples) {
    for (const double v : {s.x, s.y, s.pressure, s.tilt, s.azimuth, s.timestampSec}) putFloatLE(out, v);
  }
  return out;
}

}  // namespace orv::metal
