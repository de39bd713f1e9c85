#pragma once

// The relief ladder: steps run in order, each freeing one kind of memory, until the
// estimated footprint is at or under the target.

#include <cstdint>
#include <functional>
#include <vector>

#include "orv_design_core/src/canvas_memory_budget.h"
#include "platform/src/async.h"

namespace orv {

class CanvasMemoryLadder {
 public:
  // Runs a step and answers the bytes it freed.
  using StepAction = std::function<QCoro::Task<std::int64_t>(CanvasMemoryEvictionStep)>;

  // Walks the steps only while the target is below bytesBefore; a step counts once started.
  // bytesAfter is an estimate: bytesBefore less what the steps reported, never below 0.
  static QCoro::Task<CanvasMemoryLadderRun> run(StepAction action, std::int64_t bytesBefore,
                                                std::vector<CanvasMemoryEvictionStep> steps,
                                                std::int64_t targetBytes);
};

}  // namespace orv
