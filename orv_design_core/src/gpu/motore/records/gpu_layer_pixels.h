#pragma once

// One engine layer read back at canvas size as premultiplied BGRA bytes, and the result of
// photographing a layer.

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct GpuLayerPixels {
  int width = 0;
  int height = 0;
  // width × height × 4 bytes.
  std::vector<std::uint8_t> bgra;
};

struct GpuSnapshotResult {
  bool ok = false;
  long long bytes = 0;
  friend bool operator==(const GpuSnapshotResult&, const GpuSnapshotResult&) = default;
};

std::string toString(const GpuLayerPixels& pixels);
std::string toString(const GpuSnapshotResult& result);

}  // namespace orv
