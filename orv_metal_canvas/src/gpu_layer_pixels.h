#pragma once

// The pixels of one layer as read back from the GPU engine.

#include <cstdint>
#include <vector>

namespace orv::metal {

struct GpuLayerPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

}  // namespace orv::metal
