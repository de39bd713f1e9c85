#pragma once

// The steps of the memory relief ladder, cheapest first, and the status text shown to the user.

#include <QString>

namespace orv {

enum class CanvasMemoryEvictionStep {
  rasterCaches,
  hiddenLayerInk,
  gpuSnapshots,
  cpuImageUnload,
  importRefusal
};

// The step's own name ("rasterCaches", ...); it prints as "CanvasMemoryEvictionStep." and
// that name.
QString canvasMemoryEvictionStepName(CanvasMemoryEvictionStep step);
QString canvasMemoryEvictionStepText(CanvasMemoryEvictionStep step);
// The words shown to the user for a step ("anteprime", ...).
QString canvasMemoryEvictionStepWords(CanvasMemoryEvictionStep step);

struct CanvasMemoryLadderRun;

// Four lines: memory in use of the budget, images against the graphics card, images out of
// memory, and the last relief run (null when none ran).
QString memoriaInParole(int totalImages, int imagesOutOfMemory, const CanvasMemoryLadderRun* lastRun,
                        double imagesMb, double gpuMb, double budgetMb);

}  // namespace orv
