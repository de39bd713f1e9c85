#include "orv_design_core/src/canvas_memory_ladder.h"

#include <algorithm>

namespace orv {

QCoro::Task<CanvasMemoryLadderRun> CanvasMemoryLadder::run(StepAction action, std::int64_t bytesBefore,
                                                           std::vector<CanvasMemoryEvictionStep> steps,
                                                           std::int64_t targetBytes) {
  CanvasMemoryLadderRun result;
  result.bytesBefore = bytesBefore;
  result.targetBytes = targetBytes;
  std::int64_t current = bytesBefore;
  if (targetBytes < bytesBefore) {
    for (const CanvasMemoryEvictionStep step : steps) {
      result.steps.push_back(step);
      const std::int64_t freed = co_await action(step);
      if (freed > 0) current = std::max<std::int64_t>(0, current - freed);
      if (current <= targetBytes) break;
    }
  }
  result.bytesAfter = current;
  co_return result;
}

}  // namespace orv
