// A frame of the live GPU stroke: 8 pen moves through the editor's live road (document
// stroke, samples, one batched send), with brush radius 4 and 60 on a canvas of 2600 x 1820;
// mean and worst frame time beside the 16.7 ms of a 60 Hz frame, which comes last as the
// ratio. Every iteration checks the engine received its samples, all on the sheet.
//
// And the whole frame in the editor, pen move to presented picture, on a sheet of 20 inked
// layers: 8 tablet moves sent to the canvas area, then the frame, until the engine view has
// presented a new picture of its samples (and the engine has finished drawing it), beside
// the CPU road's same frame (until the area has painted it), both editors drawing the same
// hand, with the needle pen or a stamp brush (the argument: the inker, and the grainy pencil
// and charcoal beside the needle), in every iteration; mean and
// 95th percentile of each road's frame, and the mean of a stroke's first frame. Run under a
// display (xvfb-run).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/editor_probes.h"
#include "bench/editor_roads.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"

namespace {

using namespace orv;
using namespace orv::ui;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kMovesPerFrame = 8;

PointerEvent penAt(QPointF p, std::int64_t us) {
  PointerEvent e;
  e.pointer = 1;
  e.kind = PointerDeviceKind::stylus;
  e.position = p;
  e.pressure = 0.7;
  e.timeStampUs = us;
  return e;
}

void BM_LiveStrokeFrameOf8Moves(benchmark::State& state) {
  if (!bench::engineContextOrSkip(state)) return;
  auto host = std::make_shared<bench::SampleCountingHost>();
  metal::MetalCanvasController::usaNativoInterno(host);
  {
    ManualTimerService timers{1'000'000'000};
    ManualFrameScheduler frames;
    DesignScreenState editor{DesignScreenServices{.timers = &timers, .frames = &frames}};
    editor._sheetPaintSize = QSizeF(1300, 910);
    editor._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(1300, 910, 2);
    editor._metalCanvas = std::make_shared<metal::MetalCanvasController>();
    editor._metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(editor._metalCanvas, frames);
    editor._metalCanvas->initialize(2600, 1820);
    // The view on the mother sheet, as the canvas area starts: pointer and sheet points agree.
    ViewMatrix view = identityViewMatrix();
    view[12] = view[13] = -3200;
    editor._viewport().transformController().setValue(view);
    CanvasStateAccessors a(editor);
    a._tool(DrawTool::pen);
    a._penWidth(static_cast<double>(state.range(0)) * 2);
    // The engine holds the document's layers, the active one chosen, as on a mounted editor.
    DesignScreenMetalDocSync(editor)._metalDocMarkAllDirty();
    frames.pumpFrame();
    frames.pumpFrame();
    DesignScreenMetalPointer road(editor);
    road._syncMetalBrushConfig();
    std::int64_t us = 1'000'000;
    QPointF at(100, 100);
    editor._drawingPointerId = 1;
    road._metalBeginDocumentStroke(penAt(at, us));
    road._metalEnqueuePointer(penAt(at, us), {.depositScene = at, .beginStroke = true});
    frames.pumpFrame();
    double total = 0;
    double worst = 0;
    int step = 0;
    for (auto _ : state) {
      const int before = host->appends;
      bool onSheet = true;
      const double seconds = bench::glSecondsOf([&] {
        for (int i = 0; i < kMovesPerFrame; ++i, ++step) {
          us += 2'000;
          at = QPointF(100 + (step * 3) % 1100, 100 + (step / 366) * 40 % 700);
          const std::optional<QPointF> deposit = road._metalMirrorDocumentOnMove(penAt(at, us));
          onSheet = onSheet && deposit && QRectF(0, 0, 1300, 910).contains(*deposit);
          road._metalEnqueuePointer(penAt(at, us), {.depositScene = deposit.value_or(at)});
        }
        frames.pumpFrame();
      });
      if (!bench::didWork(state, host->appends == before + 1 && onSheet,
                          "the frame sent no samples, or samples off the sheet"))
        break;
      state.SetIterationTime(seconds);
      total += seconds;
      worst = std::max(worst, seconds);
      // A stroke of a few thousand points at most, as a hand draws one.
      if (editor._liveStroke && editor._liveStroke->points.size() > 4000) {
        editor._liveStroke->points.clear();
        editor._liveStroke->points.emplace_back(at, 0.7);
      }
    }
    editor._metalCanvas->endStroke();
    // The samples must have become ink on the active layer, not only calls.
    const std::optional<GpuLayerPixels> pixels =
        MetalGpuBackend(editor._metalCanvas).layerPixels(a._activeLayer()->id.toStdString());
    long inked = 0;
    if (pixels) {
      for (std::size_t i = 3; i < pixels->bgra.size(); i += 4) inked += pixels->bgra[i] > 0 ? 1 : 0;
    }
    bench::didWork(state, inked > 0, "no ink reached the layer");
    state.counters["inked_px"] = static_cast<double>(inked);
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["mean_ms"] = total / n * 1e3;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["frame_ms"] = kFrameSeconds * 1e3;
    state.counters["ratio"] = total / n / kFrameSeconds;
    editor._metalCanvas->dispose();
  }
  metal::MetalCanvasController::usaNativoInterno(nullptr);
}
BENCHMARK(BM_LiveStrokeFrameOf8Moves)->Arg(4)->Arg(60)->UseManualTime()->Unit(benchmark::kMillisecond);

// The frame time below which a share of 0.95 of the frames came.
double p95(std::vector<double> frames) {
  if (frames.empty()) return 0;
  std::sort(frames.begin(), frames.end());
  return frames[std::min(frames.size() - 1,
                         static_cast<std::size_t>(0.95 * static_cast<double>(frames.size())))];
}

// A hand's stroke on one road, a frame at a time: a stroke of this many frames (two thirds of
// a second), then the next.
constexpr int kFramesPerStroke = 40;

struct Hand {
  bench::Road& road;
  const QPointingDevice& pen;
  int move = 0;

  // Seconds from the frame's first move until its picture was shown, or none when it showed none.
  std::optional<double> frame() {
    if (move == 0) bench::sendPen(road, pen, QEvent::TabletPress, 0);
    const double seconds = bench::glSecondsOf([&] {
      for (int i = 0; i < kMovesPerFrame; ++i) {
        bench::sendPen(road, pen, QEvent::TabletMove, ++move);
        road.timers.advance(2'000);
      }
      shown = road.frameShown();
    });
    if (move >= kFramesPerStroke * kMovesPerFrame) {
      bench::sendPen(road, pen, QEvent::TabletRelease, move);
      // What a pen lift leaves for later (the layer's bake, the lay-down, the history's log)
      // is done before either road's next frame: both editors share the event loop.
      for (int i = 0; i < 60; ++i) road.settle();
      move = 0;
    }
    return shown ? std::optional(seconds) : std::nullopt;
  }
  bool shown = false;
};

void BM_PresentedFrameOf8MovesOn20LayersEngineVsCpuRoad(benchmark::State& state) {
  if (!bench::engineContextOrSkip(state)) return;
  bench::EngineAndCpuRoads roads(state);
  if (!roads.ready(state)) return;
  Hand onEngine{roads.engine, roads.pen};
  Hand onCpu{roads.cpu, roads.pen};
  bench::SideBySide frames;
  std::vector<double> engineFrames, cpuFrames, engineStarts, cpuStarts;
  for (auto _ : state) {
    const bool starts = onEngine.move == 0;
    const std::optional<double> e = onEngine.frame();
    const std::optional<double> c = onCpu.frame();
    if (!bench::didWork(state, e && c, "a frame sent the engine no samples or showed no new picture")) break;
    frames.add(state, *e, *c);
    engineFrames.push_back(*e);
    cpuFrames.push_back(*c);
    if (starts) {
      engineStarts.push_back(*e);
      cpuStarts.push_back(*c);
    }
  }
  frames.report(state, "engine_frame", "cpu_painter_frame");
  state.counters["engine_p95_ms"] = p95(engineFrames) * 1e3;
  state.counters["cpu_painter_p95_ms"] = p95(cpuFrames) * 1e3;
  state.counters["engine_p95_over_16_7ms"] = p95(engineFrames) / kFrameSeconds;
  // A stroke's first frame also readies what the stroke draws over and under.
  const auto mean = [](const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  state.counters["engine_stroke_start_ms"] = mean(engineStarts) * 1e3;
  state.counters["cpu_painter_stroke_start_ms"] = mean(cpuStarts) * 1e3;
}
BENCHMARK(BM_PresentedFrameOf8MovesOn20LayersEngineVsCpuRoad)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(120);

}  // namespace
