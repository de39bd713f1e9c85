#pragma once

// The small records the document half of the engine channel carries: an affine, one
// layer of a layer sync, a snapshot result and read-back layer pixels.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv::metal {

// Maps (x, y) to (a·x + c·y + tx, b·x + d·y + ty), native pixels.
struct MetalAffine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Json toChannelMap() const;
  friend bool operator==(const MetalAffine&, const MetalAffine&) = default;
};

struct MetalLayerSyncEntry {
  std::string id{};
  bool visible = true;
  double opacity = 1;
  bool clip = false;
  bool lock = false;
  // The layer this one masks.
  std::optional<std::string> maskOf{};
  bool maskInv = false;
  std::optional<std::string> group{};
  double groupOp = 1;
  std::string groupBlend = "normal";
  std::string blend = "normal";

  // Keys whose value is the host's default are left out.
  Json toChannelMap() const;
};

struct MetalLayerSnapshotResult {
  bool ok = false;
  std::int64_t bytes = 0;
  std::string toString() const;
  friend bool operator==(const MetalLayerSnapshotResult&, const MetalLayerSnapshotResult&) = default;
};

struct MetalLayerPixels {
  int width = 0;
  int height = 0;
  // width × height × 4 bytes, blue first.
  std::vector<std::uint8_t> bgra;
  std::string toString() const;
};

}  // namespace orv::metal
