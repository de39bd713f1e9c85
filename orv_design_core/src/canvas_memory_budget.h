#pragma once

// The editor's memory budget per device tier, the measured use, and the record of one run
// of the memory relief ladder.

#include <cstdint>
#include <vector>

#include "orv_design_core/src/canvas_memory_eviction_step.h"
#include "orv_design_core/src/device_export_tier.h"

namespace orv {

// Bytes held by decoded images on the CPU and by the GPU engine.
struct CanvasMemoryFootprint {
  std::int64_t cpuImageBytes = 0;
  std::int64_t gpuInkBytes = 0;
  std::int64_t gpuImageBytes = 0;
  std::int64_t gpuSnapshotBytes = 0;
  std::int64_t gpuRingBytes = 0;

  std::int64_t totalBytes() const {
    return cpuImageBytes + gpuInkBytes + gpuImageBytes + gpuSnapshotBytes + gpuRingBytes;
  }
  CanvasMemoryFootprint copyWith(std::int64_t cpuBytes) const {
    CanvasMemoryFootprint next = *this;
    next.cpuImageBytes = cpuBytes;
    return next;
  }
  friend bool operator==(const CanvasMemoryFootprint&, const CanvasMemoryFootprint&) = default;
};

inline constexpr CanvasMemoryFootprint kZeroMemoryFootprint{};

struct CanvasMemoryBudget {
  DeviceExportTier tier = kDefaultExportTier;
  std::int64_t bytes = 0;

  static CanvasMemoryBudget forTier(DeviceExportTier tier);
  // Footprint total over the budget; 0 when the budget is not above 0.
  double pressure(const CanvasMemoryFootprint& footprint) const;
};

// One run of the relief ladder: the steps in the order they ran and the bytes around it.
struct CanvasMemoryLadderRun {
  std::vector<CanvasMemoryEvictionStep> steps;
  std::int64_t bytesBefore = 0;
  std::int64_t bytesAfter = 0;
  std::int64_t targetBytes = 0;
};

}  // namespace orv
