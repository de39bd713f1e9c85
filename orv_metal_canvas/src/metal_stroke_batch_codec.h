#pragma once

// The editor's writer of the stroke replay blob: a batch of strokes becomes the bytes the
// engine's "strokeReplayBatch" reads, sized once and written by offset into one buffer.

#include <cstdint>
#include <vector>

#include "orv_metal_canvas/src/metal_replay_stroke.h"

namespace orv::metal {

class MetalStrokeBatchCodec {
 public:
  // extended: the canvas is served by the in-process engine, which reads the seed origin,
  // the live offset, wet mix, the inside-the-line flag, zones and the pen's speed opacity as well.
  static std::vector<std::uint8_t> encode(const std::vector<MetalReplayStroke>& strokes, bool extended);
  // The samples written for the stroke: its re-posed live samples when the engine reads
  // them, else its recorded ones.
  static const std::vector<MetalPointerSample>& _campioni(const MetalReplayStroke& stroke, bool extended);
  // Same length and every float equal (a NaN equals nothing).
  static bool _stessiNumeri(const std::vector<float>& a, const std::vector<float>& b);
};

}  // namespace orv::metal
