#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"

#include <QElapsedTimer>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/document_images.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_foglio.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_design_core/src/canvas_memory_ladder.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_gpu_debug_info.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr double kMiB = 1048576.0;
using Step = CanvasMemoryEvictionStep;

QString stepNames(const CanvasMemoryLadderRun& run) {
  QStringList names;
  for (const Step step : run.steps) names << canvasMemoryEvictionStepName(step);
  return names.join(QLatin1Char(','));
}

// The engine's figures: the in-process engine counts its own images; an engine behind the
// channel reports them in its debug information. A failed request counts as nothing held.
QCoro::Task<CanvasMemoryFootprint> _gpuFigures(DesignScreenState& state) {
  if (const std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(state)._motoreUnicoDellaTela()) {
    const MemoriaDelMotore m = engine->memoria();
    co_return CanvasMemoryFootprint{0, m.inchiostro, m.immagini, m.istantanee, m.altro + m.uniti};
  }
  const metal::MetalCanvasControllerPtr controller = state._metalCanvas;
  if (!controller || !controller->textureId()) co_return kZeroMemoryFootprint;
  try {
    const metal::MetalGpuDebugInfo info = controller->getGpuDebugInfo();
    co_return CanvasMemoryFootprint{0, info.inkBytes, info.imageBytes, info.snapshotBytes, info.ringBytes};
  } catch (const std::exception&) {
    co_return kZeroMemoryFootprint;
  }
}

}  // namespace

MemBudgetState& DesignScreenMemoryBudget::_mem() {
  if (!s_._memBudgetState) s_._memBudgetState = std::make_shared<MemBudgetState>();
  return *s_._memBudgetState;
}

void DesignScreenMemoryBudget::_memBudgetFotoIniziata() {
  ++_mem().exportPins;
}

void DesignScreenMemoryBudget::_memBudgetFotoFinita() {
  MemBudgetState& mem = _mem();
  mem.exportPins = std::max(0, mem.exportPins - 1);
  if (mem.exportPins > 0) return;
  const std::map<ImageElementPtr, MemBudgetPin> pinned = std::exchange(mem.pinned, {});
  for (const auto& [image, pin] : pinned) {
    if (image) DesignScreenMemoryEvict(s_)._memBudgetUnloadOne(*image, true);
  }
}

CanvasMemoryBudget DesignScreenMemoryBudget::_memBudget() const {
  return CanvasMemoryBudget::forTier(s_._exportTierOrDefault());
}

double DesignScreenMemoryBudget::_memBudgetGpuMegabytes() {
  const CanvasMemoryFootprint& g = _mem().gpu;
  return static_cast<double>(g.gpuInkBytes + g.gpuImageBytes + g.gpuSnapshotBytes + g.gpuRingBytes) / kMiB;
}

CanvasMemoryFootprint DesignScreenMemoryBudget::_memBudgetFootprint(double cpuImageMegabytes) {
  const double bytes = std::isfinite(cpuImageMegabytes) ? std::round(cpuImageMegabytes * kMiB) : 0.0;
  return _mem().gpu.copyWith(static_cast<std::int64_t>(std::max(0.0, bytes)));
}

double DesignScreenMemoryBudget::_liveImageFootprintMb() const {
  return decodedImagesHeld(s_).megabytes;
}

QCoro::Task<void> DesignScreenMemoryBudget::_memBudgetRefreshGpu(bool force) {
  DesignScreenState& state = s_;
  MemBudgetState& mem = DesignScreenMemoryBudget(state)._mem();
  // The engine's figures come from its canvas; without one the GPU holds nothing of ours.
  if (!state._metalCanvas || !metal::MetalCanvasController::isSupported()) {
    mem.gpu = kZeroMemoryFootprint;
    co_return;
  }
  const std::int64_t now = state._timers().clock().nowMicros();
  if (!force && mem.lastGpuRefreshUs && now - *mem.lastGpuRefreshUs < kGpuRefreshMicros) co_return;
  if (mem.refreshing) co_return;
  mem.refreshing = true;
  const AliveToken alive = state._aliveToken();
  const CanvasMemoryFootprint figures = co_await _gpuFigures(state);
  if (!alive.isAlive()) co_return;
  mem.gpu = figures;
  mem.refreshing = false;
  mem.lastGpuRefreshUs = state._timers().clock().nowMicros();
}

void DesignScreenMemoryBudget::_memBudgetKickRefresh() {
  startUnawaited(u"ZR Design: ", _memBudgetRefreshGpu());
}

MemoryBudgetDebugInfo DesignScreenMemoryBudget::memoryBudgetDebugInfo() {
  MemoryBudgetDebugInfo info;
  info.cpuMb = _liveImageFootprintMb();
  info.gpuMb = _memBudgetGpuMegabytes();
  const MemBudgetState& mem = _mem();
  info.ladder = mem.lastRun          ? mem.lastRun->toString()
                : mem.importsRefused ? QStringLiteral("refuse")
                                     : QStringLiteral("-");
  const CanvasMemoryBudget budget = _memBudget();
  info.limitMb = static_cast<double>(budget.bytes) / kMiB;
  info.pressure = budget.pressure(_memBudgetFootprint(info.cpuMb));
  return info;
}

QString DesignScreenMemoryBudget::_memBudgetInParole() {
  _memBudgetKickRefresh();
  int total = 0, unloaded = 0;
  forEachDocumentImage(s_, [&](const ImageElementPtr& image) {
    ++total;
    if (!image->image && image->pixelSuDisco && image->pixelSuDisco->ricaricabile()) ++unloaded;
  });
  const MemoryBudgetDebugInfo info = memoryBudgetDebugInfo();
  const MemBudgetState& mem = _mem();
  return memoriaInParole(total, unloaded, mem.lastRun ? &*mem.lastRun : nullptr, info.cpuMb, info.gpuMb,
                         info.limitMb);
}

QCoro::Task<std::optional<CanvasMemoryLadderRun>> DesignScreenMemoryBudget::_memBudgetRunLadder(
    QString reason, bool mandatoryCacheSteps) {
  DesignScreenState& state = s_;
  MemBudgetState& mem = DesignScreenMemoryBudget(state)._mem();
  if (mem.ladderRunning) co_return std::nullopt;
  mem.ladderRunning = true;
  // Shared, so the flag is cleared however the run ends.
  const auto clear = std::shared_ptr<void>(nullptr, [&mem](void*) { mem.ladderRunning = false; });
  QElapsedTimer stopwatch;
  stopwatch.start();
  const AliveToken alive = state._aliveToken();
  DesignScreenMemoryBudget budget(state);
  const std::int64_t target = budget._memBudget().evictionTargetBytes();
  const std::int64_t before = budget._memBudgetFootprint(budget._liveImageFootprintMb()).totalBytes();
  auto freedTotal = std::make_shared<std::int64_t>(0);
  CanvasMemoryLadder::StepAction gradino = [&state, freedTotal](Step step) -> QCoro::Task<std::int64_t> {
    const std::int64_t freed = co_await DesignScreenMemoryEvict(state)._memBudgetRunStep(step);
    if (freed > 0) *freedTotal += freed;
    co_return freed;
  };
  // Named locals: g++ 12 destroys temporaries made inside a co_await expression twice.
  const std::vector<Step> allSteps{Step::rasterCaches, Step::hiddenLayerInk, Step::gpuSnapshots,
                                   Step::cpuImageUnload, Step::importRefusal};
  const std::vector<Step> cacheSteps{Step::rasterCaches, Step::hiddenLayerInk, Step::gpuSnapshots};
  const std::vector<Step> imageSteps{Step::cpuImageUnload, Step::importRefusal};
  CanvasMemoryLadderRun run;
  if (!mandatoryCacheSteps) {
    auto all = CanvasMemoryLadder::run(gradino, before, allSteps, target);
    run = co_await std::move(all);
  } else {
    auto caches = CanvasMemoryLadder::run(gradino, before, cacheSteps, -1);
    run = co_await std::move(caches);
    if (alive.isAlive() && DesignScreenMetalCheckpoint(state)._metalCheckpointGestureIdle()) {
      auto images = CanvasMemoryLadder::run(gradino, run.bytesAfter, imageSteps, target);
      const CanvasMemoryLadderRun rest = co_await std::move(images);
      run.steps.insert(run.steps.end(), rest.steps.begin(), rest.steps.end());
      run.bytesAfter = rest.bytesAfter;
      run.targetBytes = target;
    }
  }
  mem.lastRun = run;
  mem.importsRefused = run.refusesImports();
  if (!run.steps.empty() && alive.isAlive()) {
    DesignScreenTrace(state)._zrTrace(
        QStringLiteral("memory.budget.ladder"),
        Json{{"reason", reason.toStdString()},
             {"steps", stepNames(run).toStdString()},
             {"freedMb",
              std::lround(double(std::max<std::int64_t>(0, run.bytesBefore - run.bytesAfter)) / kMiB)},
             {"underTarget", run.targetBytes >= run.bytesAfter}});
    DesignScreenMisuraFoglio(state)._memoriaMisurata(reason, run, stopwatch.nsecsElapsed() / 1000,
                                                     *freedTotal);
  }
  co_return run;
}

QCoro::Task<void> DesignScreenMemoryBudget::_memBudgetTick() {
  DesignScreenState& state = s_;
  if (!DesignScreenMetalCheckpoint(state)._metalCheckpointGestureIdle()) co_return;
  const AliveToken alive = state._aliveToken();
  co_await DesignScreenMemoryBudget(state)._memBudgetRefreshGpu();
  if (!alive.isAlive()) co_return;
  DesignScreenMemoryBudget budget(state);
  const CanvasMemoryFootprint footprint = budget._memBudgetFootprint(budget._liveImageFootprintMb());
  if (budget._memBudget().isOverLimit(footprint)) {
    const QString reason = QStringLiteral("over_limit");
    co_await budget._memBudgetRunLadder(reason);
    co_return;
  }
  budget._mem().importsRefused = false;
  if (footprint.totalBytes() <= budget._memBudget().evictionTargetBytes() &&
      state._metalCheckpoints.clearSuppression())
    DesignScreenMetalCheckpoint(state)._metalCheckpointScheduleRefresh();
}

QCoro::Task<void> DesignScreenMemoryBudget::_memBudgetOnOsPressure() {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  DesignScreenMemoryBudget budget(state);
  const double parkedMb = double(DesignScreenFogliPassivi(state)._byteDeiFogliFermi()) / kMiB;
  const MemoriaDelMotore engine = DesignScreenMisuraFoglio(state)._memoriaDelMotore();
  SessionSentinel::breadcrumb(QStringLiteral("app.memory.pressure"),
                              QStringLiteral("%1MB gpu; motore: %2; fogli fermi %3MB")
                                  .arg(std::lround(budget._memBudgetGpuMegabytes()))
                                  .arg(QString::fromStdString(toString(engine)))
                                  .arg(std::lround(parkedMb)));
  if (const std::shared_ptr<MotoreGpu> motore = DesignScreenMetalDocSync(state)._motoreUnicoDellaTela())
    motore->uniti.riposa();
  // The undo steps hold pixels and strokes of their own: keep the fewest the editor allows.
  DesignScreenCronologia(state)._passiAlMinimoPerLaMemoria();
  QPixmapCache::clear();
  co_await budget._memBudgetRefreshGpu(true);
  if (!alive.isAlive()) co_return;
  const QString reason = QStringLiteral("os_pressure");
  co_await DesignScreenMemoryBudget(state)._memBudgetRunLadder(reason, true);
}

}  // namespace orv::ui
