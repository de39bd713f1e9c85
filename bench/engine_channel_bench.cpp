// A frame of live stroke input: eight pen samples appended and presented through the
// channel client and the in-process host, beside the same samples handed to an engine
// directly. Both sides run in every iteration; the ratio is printed last.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace {

constexpr int kWidth = 2600;
constexpr int kHeight = 1820;
constexpr int kSamplesPerFrame = 8;
constexpr int kFramesPerStroke = 60;

// The technical pen inks the active layer through tiles, stroke coverage being only for
// brushes that compose at their maximum: a frame either tops the layer's pile with a new
// tile or, once the pile is full, lays it into a new ink image.
struct InkOfTheLayer {
  orv::GpuImage base;
  orv::GpuImage lastTile;
  bool operator==(const InkOfTheLayer&) const = default;
};

InkOfTheLayer inkOf(const orv::MotoreGpu& engine) {
  const orv::LivelloGpuPtr layer = engine.documento.risolvi(std::nullopt);
  if (!layer) return {};
  return {layer->inchiostroGrezzo(), layer->tasselli().ultimo()};
}

bool newInk(const InkOfTheLayer& before, const InkOfTheLayer& after) {
  return after != before && (after.base || after.lastTile);
}

std::vector<orv::GpuPointerSample> frameSamples(int frame) {
  std::vector<orv::GpuPointerSample> out;
  for (int i = 0; i < kSamplesPerFrame; ++i) {
    const double t = (frame % kFramesPerStroke) * kSamplesPerFrame + i;
    out.push_back({200 + t * 4, 900 + 300 * std::sin(t * 0.03), 0.8, 0.2, 0, t / 240});
  }
  return out;
}

void BM_FrameOfSamplesThroughChannelVsEngine(benchmark::State& state) {
  if (!orv::bench::contestoPerBenchmark()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  auto host = std::make_shared<orv::ui::NativoMotoreUnico>();
  orv::metal::MetalCanvasController client(host);
  client.initialize(kWidth, kHeight);
  client.setBrushConfig(QColor(20, 20, 30), orv::metal::MetalBrushKind::technicalPen, state.range(0));
  orv::ManualTimerService timers;
  orv::MotoreGpu alone(&timers);
  alone.ensureCapabilities();
  alone.resize(kWidth, kHeight);
  alone.impostaPennello(host->motore(*client.handle())->config);
  const std::shared_ptr<orv::MotoreGpu> viaHost = host->motore(*client.handle());
  orv::bench::SideBySide timing;
  int frame = 0;
  for (auto _ : state) {
    if (frame % kFramesPerStroke == 0) {
      client.endStroke();
      alone.endStroke();
      client.beginStroke();
      alone.beginStroke({}, std::nullopt);
    }
    const auto samples = frameSamples(frame++);
    const InkOfTheLayer channelBefore = inkOf(*viaHost);
    const InkOfTheLayer directBefore = inkOf(alone);
    const double channel = orv::bench::glSecondsOf([&] {
      client.appendPointerSamples(samples);
      client.present();
    });
    const double direct = orv::bench::glSecondsOf([&] {
      alone.appendPointerSamples(samples);
      alone.present();
    });
    const bool inked = newInk(channelBefore, inkOf(*viaHost)) && newInk(directBefore, inkOf(alone));
    if (!orv::bench::didWork(state, inked, "a frame left no new ink on the layer")) break;
    timing.add(state, channel, direct);
  }
  timing.report(state, "channel", "engine");
}
BENCHMARK(BM_FrameOfSamplesThroughChannelVsEngine)
    ->Arg(4)
    ->Arg(60)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
