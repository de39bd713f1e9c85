// One pointer move of a layer object of 200,000 stroke samples: on the GPU route (the
// engine shows the content moved by a content transform, six numbers sent and a present)
// and, side by side, on the CPU route (every sample rewritten). Both are shown beside the
// 16.7 ms of a 60 Hz frame; the ratio GPU over CPU comes last. Every iteration checks that
// the engine got its transform and that the samples moved. Run under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"

namespace {

using namespace orv;
using namespace orv::ui;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kStrokes = 200;
constexpr int kSamplesPerStroke = 1000;

class CountingHost : public NativoMotoreUnico {
 public:
  metal::ChannelReply send(const std::string& channel, const metal::MethodCall& call) override {
    if (call.method == "setContentTransform") ++transforms;
    return NativoMotoreUnico::send(channel, call);
  }
  int transforms = 0;
};

void fillLayer(DesignLayer& layer) {
  for (int s = 0; s < kStrokes; ++s) {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->width = 3;
    std::vector<StrokePoint> points;
    points.reserve(kSamplesPerStroke);
    for (int i = 0; i < kSamplesPerStroke; ++i) points.emplace_back(QPointF(100 + i, 100 + s * 3), 0.7);
    stroke->points = std::move(points);
    layer.strokes.push_back(stroke);
  }
}

// An editor holding the 200,000-sample layer with its object gesture begun on that frame.
struct Editor {
  explicit Editor(bool withEngine) {
    state._sheetPaintSize = QSizeF(1300, 910);
    state._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(1300, 910, 2);
    if (withEngine) {
      state._metalCanvas = std::make_shared<metal::MetalCanvasController>();
      state._metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(state._metalCanvas, frames);
      state._metalCanvas->initialize(2600, 1820);
    }
    fillLayer(*CanvasStateAccessors(state)._activeLayer());
    CanvasStateAccessors(state)._selectedLayerBounds(frame);
    DesignScreenObjectSelect(state)._beginLayerBoundsGesture(frame);
  }
  ~Editor() {
    if (state._metalCanvas) state._metalCanvas->dispose();
  }
  double firstX() { return CanvasStateAccessors(state)._activeLayer()->strokes[0]->points[0].position().x(); }

  ManualTimerService timers{1'000'000'000};
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  QRectF frame{90, 90, 1020, 620};
};

void BM_ObjectMoveOf200kSamples(benchmark::State& state) {
  if (!bench::contestoPerBenchmark()) {
    state.SkipWithError("no OpenGL 3.3");
    return;
  }
  auto host = std::make_shared<CountingHost>();
  metal::MetalCanvasController::usaNativoInterno(host);
  {
    Editor gpu(true);
    Editor cpu(false);
    if (!DesignScreenObjectSelect(gpu.state)._gestoOggettoSuGpu() ||
        DesignScreenObjectSelect(cpu.state)._gestoOggettoSuGpu()) {
      state.SkipWithError("the two editors do not take the two routes");
    }
    bench::SideBySide pair;
    int step = 0;
    for (auto _ : state) {
      ++step;
      const QRectF to = gpu.frame.translated(step % 7, step % 5);
      const int sent = host->transforms;
      const double gpuSeconds =
          bench::glSecondsOf([&] { DesignScreenObjectSelect(gpu.state)._applyLiveLayerBoundsTransform(to); });
      if (!bench::didWork(state, host->transforms == sent + 1, "the engine got no transform")) break;
      const double x = cpu.firstX();
      const double cpuSeconds =
          bench::glSecondsOf([&] { DesignScreenObjectSelect(cpu.state)._applyLiveLayerBoundsTransform(to); });
      if (!bench::didWork(state, cpu.firstX() != x, "the samples did not move")) break;
      pair.add(state, gpuSeconds, cpuSeconds);
    }
    state.counters["frame_ms"] = kFrameSeconds * 1e3;
    pair.report(state, "gpu", "cpu");
    state.counters["gpu_share_of_frame"] = state.counters["gpu_us"] / 1e6 / kFrameSeconds;
    state.counters["peer_cpu_share_of_frame"] = state.counters["peer_cpu_us"] / 1e6 / kFrameSeconds;
  }
  metal::MetalCanvasController::usaNativoInterno(nullptr);
}
BENCHMARK(BM_ObjectMoveOf200kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
