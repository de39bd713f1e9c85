#include "orv_metal_canvas/src/metal_replay_brush_config.h"

#include <bit>

namespace orv::metal {

std::size_t scriviU32(std::uint8_t* bytes, std::size_t offset, std::uint32_t v) {
  bytes[offset] = std::uint8_t(v);
  bytes[offset + 1] = std::uint8_t(v >> 8);
  bytes[offset + 2] = std::uint8_t(v >> 16);
  bytes[offset + 3] = std::uint8_t(v >> 24);
  return offset + 4;
}

std::size_t scriviF32(std::uint8_t* bytes, std::size_t offset, double v) {
  return scriviU32(bytes, offset, std::bit_cast<std::uint32_t>(static_cast<float>(v)));
}

std::size_t MetalReplayBrushConfig::writeTo(std::uint8_t* bytes, std::size_t o) const {
  const double floats[23] = {double(nativeValue(kind)),
                             baseRadius,
                             double(r),
                             double(g),
                             double(b),
                             double(a),
                             machineSimulation ? 1.0 : 0.0,
                             double(footprint),
                             needleCount,
                             clusterSpread,
                             dotMicro,
                             centerNeedle,
                             edgeFade,
                             stamp.flow,
                             stamp.spacingFrac,
                             stamp.grainDepth,
                             stamp.grainScale,
                             1.0,
                             stamp.angleJitter,
                             stamp.sizeJitter,
                             stamp.scatter,
                             stamp.followDirection ? 1.0 : 0.0,
                             pelle};
  for (double v : floats) o = scriviF32(bytes, o, v);
  return o;
}

}  // namespace orv::metal
