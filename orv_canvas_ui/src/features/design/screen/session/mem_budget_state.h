#pragma once

// The editor's memory budget state, made on first use and kept for the editor's life: the
// last GPU figures, the ladder's flags and last run, the images being read back from the
// bundle, and the images pinned for an export picture.

#include <QImage>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "orv_design_core/src/canvas_memory_budget.h"
#include "orv_design_core/src/model/image_element.h"

namespace orv::ui {

// What an image loaded back for an export picture had on the GPU before, and its pixels.
struct MemBudgetPin {
  std::optional<std::int64_t> gpuPixel;
  std::optional<QString> gpuVersione;
  QImage pixels;
};

struct MemBudgetState {
  // The GPU figures; the CPU count stays 0.
  CanvasMemoryFootprint gpu = kZeroMemoryFootprint;
  std::optional<std::int64_t> lastGpuRefreshUs;
  bool refreshing = false;
  bool importsRefused = false;
  bool ladderRunning = false;
  // Held by identity while their pixels are read back.
  std::set<ImageElementPtr> reloading;
  int exportPins = 0;
  std::map<ImageElementPtr, MemBudgetPin> pinned;
  std::optional<CanvasMemoryLadderRun> lastRun;
};

}  // namespace orv::ui
