// Undo of a removed layer on an A2 sheet of 6 inked layers, on the engine road: from the
// undo until the engine holds the layer's ink again and has presented the sheet, beside the
// same undo followed by what a step that names no layer does (every layer's pixels made
// again). Each iteration checks that the layer is back at its place in the list and that
// the engine holds ink for it. The undo of the removal itself is timed too, step by step:
// the history step, the layer list put back, and the engine's run. Run under a display
// (xvfb-run).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/editor_roads.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"

namespace {

using namespace orv;
using namespace orv::ui;

constexpr int kLayers = 6;
constexpr int kRemoved = 2;

// Frames until the engine's copy is at rest and has presented, at most `frames` of them;
// false when it never came to rest.
bool untilTheEngineRests(bench::Road& road, int frames = 2000) {
  const DesignScreenState& s = *road.state;
  for (int i = 0; i < frames; ++i) {
    road.frames.pumpFrame();
    for (int turn = 0; turn < 4; ++turn) QCoreApplication::processEvents();
    if (!s._metalDocSyncRunning && !s._metalDocSyncQueued && !s._metalDocSyncDeferred &&
        !s._metalDocAllDirty && !s._metalDocSheetChange && s._metalDocDirtyIds.isEmpty())
      return true;
  }
  return false;
}

bool engineHoldsInk(bench::Road& road, const QString& layerId) {
  const std::optional<GpuLayerPixels> pixels =
      MetalGpuBackend(road.state->_metalCanvas).layerPixels(layerId.toStdString());
  return pixels && bench::anyCoveredPixel(pixels->bgra);
}

bool backInPlace(bench::Road& road, const QString& layerId) {
  const DesignLayerListPtr layers = CanvasStateAccessors(*road.state)._docLayers();
  return layers && static_cast<int>(layers->length()) == kLayers && layers->items()[kRemoved]->id == layerId;
}

void BM_UndoOfARemovedLayerOnA2Of6LayersVsEveryLayerMadeAgain(benchmark::State& state) {
  if (!bench::engineContextOrSkip(state)) return;
  const bench::EngineRoadHost engineHost;
  bench::Road road(engineHost.host(), {.layers = kLayers, .paperMm = QSizeF(420, 594)});
  // The editor's own history: typed steps, written to the project's bundle.
  QTemporaryDir bundle;
  road.state->_typedHistoryOn = true;
  road.state->_bundleFolder = std::filesystem::path(bundle.path().toStdString());
  if (!bench::didWork(state, road.ready() && untilTheEngineRests(road), "the engine did not show the sheet"))
    return;
  const QString id = CanvasStateAccessors(*road.state)._docLayers()->items()[kRemoved]->id;
  bench::SideBySide times;
  double historyStep = 0;
  double engineRun = 0;
  const auto removeAndRest = [&] {
    DesignScreenLayersMgmt(*road.state)._removeLayer(kRemoved);
    return untilTheEngineRests(road) && !engineHoldsInk(road, id);
  };
  for (auto _ : state) {
    if (!bench::didWork(state, removeAndRest(), "the removal did not reach the engine")) break;
    bool rested = false;
    double stepSeconds = 0;
    const double undo = bench::glSecondsOf([&] {
      stepSeconds = bench::glSecondsOf([&] { DesignScreenLayersMgmt(*road.state)._undoLast(); });
      rested = untilTheEngineRests(road);
    });
    if (!bench::didWork(state, rested && backInPlace(road, id) && engineHoldsInk(road, id),
                        "the undo did not bring the layer and its ink back"))
      break;
    historyStep += stepSeconds;
    engineRun += undo - stepSeconds;
    if (!bench::didWork(state, removeAndRest(), "the second removal did not reach the engine")) break;
    const double everyLayer = bench::glSecondsOf([&] {
      DesignScreenLayersMgmt(*road.state)._undoLast();
      DesignScreenRaster(*road.state)._invalidateAllLayerCaches();
      rested = untilTheEngineRests(road);
    });
    if (!bench::didWork(state, rested && backInPlace(road, id) && engineHoldsInk(road, id),
                        "the undo with every layer made again did not bring the layer back"))
      break;
    times.add(state, undo, everyLayer);
  }
  times.report(state, "undo", "every_layer_made_again");
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["history_step_ms"] = historyStep / n * 1e3;
  state.counters["engine_run_ms"] = engineRun / n * 1e3;
}
BENCHMARK(BM_UndoOfARemovedLayerOnA2Of6LayersVsEveryLayerMadeAgain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
