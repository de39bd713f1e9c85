#pragma once

// The editor's memory budget: the budget of the device tier, the measured use, the 6-second
// check, the reaction to the system's memory warning and the runs of the relief ladder.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/session/mem_budget_state.h"
#include "orv_design_core/src/canvas_memory_budget.h"
#include "platform/src/async.h"

namespace orv::ui {

struct MemoryBudgetDebugInfo {
  double cpuMb = 0;
  double gpuMb = 0;
  QString ladder;
  double limitMb = 0;
  double pressure = 0;
};

class DesignScreenMemoryBudget {
 public:
  static constexpr std::int64_t kGpuRefreshMicros = 1'500'000;
  static constexpr std::int64_t kTickMicros = 6'000'000;

  explicit DesignScreenMemoryBudget(DesignScreenState& state) : s_(state) {}

  MemBudgetState& _mem();
  // A photo pin: while an export holds one, images read back for it stay in memory; when
  // the last pin ends they are let go again.
  void _memBudgetFotoIniziata();
  void _memBudgetFotoFinita();
  // Tablet until the device tier is known.
  CanvasMemoryBudget _memBudget() const;
  const CanvasMemoryFootprint& _memBudgetGpu() { return _mem().gpu; }
  double _memBudgetGpuMegabytes();
  CanvasMemoryFootprint _memBudgetFootprint(double cpuImageMegabytes);
  // The distinct decoded images of all sheets' layers and the mannequin layers.
  double _liveImageFootprintMb() const;
  QCoro::Task<void> _memBudgetRefreshGpu(bool force = false);
  void _memBudgetKickRefresh();
  MemoryBudgetDebugInfo memoryBudgetDebugInfo();
  QString _memBudgetInParole();

  // Nothing when a run is under way.
  QCoro::Task<std::optional<CanvasMemoryLadderRun>> _memBudgetRunLadder(QString reason,
                                                                        bool mandatoryCacheSteps = false);
  QCoro::Task<void> _memBudgetTick();
  // The system's low-memory warning: caches go first, then the ladder.
  QCoro::Task<void> _memBudgetOnOsPressure();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
