#pragma once

// The editor's memory budget per device tier, the measured use, and the record of one run
// of the memory relief ladder.

#include <QString>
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
  // "cpu=<MiB>MB gpu=<MiB>MB", one decimal each.
  QString toString() const;
  friend bool operator==(const CanvasMemoryFootprint&, const CanvasMemoryFootprint&) = default;
};

inline constexpr CanvasMemoryFootprint kZeroMemoryFootprint{};

struct CanvasMemoryBudget {
  DeviceExportTier tier = kDefaultExportTier;
  std::int64_t bytes = 0;

  static CanvasMemoryBudget forTier(DeviceExportTier tier);
  // Footprint total over the budget; 0 when the budget is not above 0.
  double pressure(const CanvasMemoryFootprint& footprint) const;
  // What the relief ladder frees down to: 85 % of the budget.
  std::int64_t evictionTargetBytes() const;
  // Above the whole budget; equal is not over.
  bool isOverLimit(const CanvasMemoryFootprint& footprint) const { return footprint.totalBytes() > bytes; }
  // "budget(<tier>, <MiB>MB)".
  QString toString() const;
};

// One run of the relief ladder: the steps in the order they ran and the bytes around it.
struct CanvasMemoryLadderRun {
  std::vector<CanvasMemoryEvictionStep> steps;
  std::int64_t bytesBefore = 0;
  std::int64_t bytesAfter = 0;
  // -1 for a run that must take all its steps.
  std::int64_t targetBytes = 0;

  bool refusesImports() const;
  // "ladder(<steps joined by '>'>, freed=<MiB>MB, under=<true|false>)".
  QString toString() const;
};

}  // namespace orv
