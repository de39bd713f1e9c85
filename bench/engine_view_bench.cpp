// A frame of the engine view: a 2600 x 1820 document of 10 or 40 inked layers drawn with the
// engine's caches on, beside the same frame composed layer by layer (caches off). At zoom 1
// the frame is one of a stroke in progress on the middle layer: each iteration first adds 8
// pen moves to it (untimed), then times the kept frame, which redraws only where the stroke
// changed, against the whole document drawn again. At zoom 0.5 the merged-layer pieces serve
// a still document. The first frame (the caches made) is finished before timing starts. Both
// sides run in every iteration and their pictures are read back (untimed) and compared: ink
// must show and the two pictures must agree byte for byte. The 60 Hz budget of 16.7 ms is
// printed beside them, the largest difference seen, and the ratio last.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/contesto_gpu.h"
#include "orv_design_core/src/gpu/motore/gpu_image.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"

namespace {

constexpr int kWidth = 2600;
constexpr int kHeight = 1820;

void inkLayers(orv::MotoreGpu& m, orv::ManualTimerService& timers, int layers) {
  std::vector<orv::GpuLayerEntry> entries;
  for (int i = 0; i < layers; ++i) entries.push_back(orv::GpuLayerEntry{"L" + std::to_string(i)});
  m.layerSync(entries.back().id, entries);
  for (int i = 0; i < layers; ++i) {
    m.setActiveLayer(entries[i].id);
    orv::ConfigPennello c;
    c.baseRadius = 10;
    c.rgba = {0.1 + 0.02 * (i % 30), 0.2, 0.5, 1};
    m.impostaPennello(c);
    m.beginStroke({}, std::nullopt);
    std::vector<orv::GpuPointerSample> s;
    for (int k = 0; k < 40; ++k)
      s.push_back({100.0 + k * 60, 100.0 + i * 40 + 80 * std::sin(k * 0.3), 1, 0, 0, k / 60.0});
    m.appendPointerSamples(s);
    m.endStroke();
    timers.advance(orv::MotoreGpu::kPosaQuandoFermoMicros);
  }
  m.setActiveLayer(entries.back().id);
}

// A stroke in progress on the middle layer, in a translucent colour over the layers there.
void beginLiveStroke(orv::MotoreGpu& m, int layers) {
  m.setActiveLayer("L" + std::to_string(layers / 2));
  orv::ConfigPennello c;
  c.baseRadius = 14;
  c.rgba = {0.9, 0.3, 0.1, 0.7};
  m.impostaPennello(c);
  m.beginStroke({}, std::nullopt);
}

// 8 pen moves of a hand drawing at 125 Hz, wandering over the sheet.
void moveLiveStroke(orv::MotoreGpu& m, int& step) {
  std::vector<orv::GpuPointerSample> s;
  for (int k = 0; k < 8; ++k, ++step)
    s.push_back({200.0 + (step * 5) % 2200, 900 + 500 * std::sin(step * 0.01), 0.8, 0, 0, step / 125.0});
  m.appendPointerSamples(s);
}

void BM_EngineFrameCacheOnVsOff(benchmark::State& state) {
  if (!orv::bench::contestoPerBenchmark()) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const int layers = static_cast<int>(state.range(0));
  const double zoom = state.range(1) / 100.0;
  const bool live = zoom >= 0.7;
  orv::ManualTimerService timers;
  orv::MotoreGpu m(&timers);
  m.ensureCapabilities();
  m.resize(kWidth, kHeight);
  inkLayers(m, timers, layers);
  int step = 0;
  if (live) {
    beginLiveStroke(m, layers);
    moveLiveStroke(m, step);
  }
  const int w = int(kWidth * zoom);
  const int h = int(kHeight * zoom);
  const orv::VistaSulloSchermo view{zoom, 0, 0, zoom, 0, 0};
  // The picture the view lays on the screen, over a clear canvas.
  const auto frame = [&] {
    return m.quadroDellaVista(QSize(w, h), QTransform::fromScale(zoom, zoom), zoom, view, false, nullptr);
  };
  // The caches are made by the first frame at a zoom; the timed frames are the ones that use them.
  const orv::GpuImage warm = frame();
  // OpenGL runs queued work when it must: unfinished, the first frame's drawing would be paid
  // by whichever side is timed first (it doubled the first side's time at zoom 1).
  if (orv::ContestoGpu* gpu = orv::ContestoGpu::instance()) gpu->gl().glFinish();
  if (!orv::bench::didWork(state, static_cast<bool>(warm), "the first frame made no picture")) return;
  orv::bench::SideBySide timing;
  int largest = 0;
  double redrawn = 0;
  int whole = 0;
  for (auto _ : state) {
    if (live) moveLiveStroke(m, step);
    orv::GpuImage cached;
    orv::GpuImage direct;
    const double on = orv::bench::glSecondsOf([&] { cached = frame(); });
    const double off = orv::bench::glSecondsOf([&] {
      direct = orv::immagineDa(w, h, [&](orv::TelaGpu& t) {
        t.scale(zoom, zoom);
        orv::disegnaDocumento(t, m.documento, QSizeF(kWidth, kHeight), zoom);
      });
    });
    if (!orv::bench::didWork(state, cached && direct, "a frame made no picture")) break;
    const std::vector<std::uint8_t> cachedPixels = orv::leggiRgba(cached);
    const int difference = orv::bench::largestByteDifference(cachedPixels, orv::leggiRgba(direct));
    largest = std::max(largest, difference);
    if (!orv::bench::didWork(state, orv::bench::anyCoveredPixel(cachedPixels) && difference == 0,
                             "the cached frame's pixels differ from the frame composed layer by layer"))
      break;
    const orv::QuadroTenuto& kept = m.uniti.quadro();
    if (live && !orv::bench::didWork(state, !kept.immagini().empty(), "the frame was not kept")) break;
    redrawn += double(kept.ultimoRidisegno().width()) * kept.ultimoRidisegno().height() / (double(w) * h);
    whole += kept.ultimoIntero() ? 1 : 0;
    timing.add(state, on, off);
  }
  if (live) m.endStroke();
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["largest_byte_difference"] = largest;
  state.counters["budget_60hz_us"] = 16'700;
  state.counters["pieces"] = m.uniti.tenuti();
  state.counters["redrawn_share"] = redrawn / n;
  state.counters["whole_redraws"] = whole;
  timing.report(state, "cache_on", "cache_off");
}
BENCHMARK(BM_EngineFrameCacheOnVsOff)
    ->Args({10, 100})
    ->Args({10, 50})
    ->Args({40, 100})
    ->Args({40, 50})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
