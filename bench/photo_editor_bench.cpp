// The photo editor's live work on llvmpipe (run under a display): a slider move redrawn as
// the preview of a 2560 px copy through a stack of 1, 4 and 8 steps, beside one texture copy
// pass; the zone drawn over the preview with 10,000 stroke points, beside 100; and one move
// of a retouch stroke of 1,000 points, beside 100.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/photo_gpu_bench.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/photo_zona.h"
#include "orv_design_core/src/photo/ritocco_gpu.h"
#include "orv_design_core/src/photo/zona_maschera.h"

namespace {

constexpr int kLato = 2560;

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const QImage& preview() {
  static const QImage image = [] {
    QImage out(kLato, kLato * 3 / 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    return out;
  }();
  return image;
}

orv::FotoRegolazione passo(int i) {
  orv::FotoRegolazione step;
  step.adjustments.params.exposure = 0.1 + 0.02 * i;
  step.adjustments.params.contrast = 0.2;
  step.adjustments.params.saturation = -0.1 * (i % 3);
  return step;
}

// A stroke of `points` points across the picture, in its own normalised coordinates.
orv::ZonaTratto tratto(int points, double radius) {
  orv::ZonaTratto stroke;
  stroke.raggio = radius;
  for (int i = 0; i < points; ++i) {
    const double t = double(i) / std::max(points - 1, 1);
    stroke.punti.emplace_back(0.1 + 0.8 * t, 0.5 + 0.3 * std::sin(t * 12));
  }
  return stroke;
}

void BM_SliderMoveToPreview(benchmark::State& state) {
  if (!orv::bench::photoGpuPerBenchmark(state)) return;
  const int steps = static_cast<int>(state.range(0));
  std::vector<orv::FotoRegolazione> stack;
  for (int i = 0; i < steps; ++i) stack.push_back(passo(i));
  std::array<double, 20> identity{};
  identity[0] = identity[6] = identity[12] = identity[18] = 1;
  orv::bench::SideBySide times;
  int move = 0;
  for (auto _ : state) {
    // Each move changes the live step, as a dragged slider does.
    stack.back().adjustments.params.exposure = 0.1 + 0.001 * (++move % 100);
    std::optional<QImage> shown;
    const double ours = secondsOf([&] { shown = orv::FotoPila::rendiGpu(preview(), stack, 1); });
    if (!orv::bench::didWork(state, shown && shown->size() == preview().size() && *shown != preview(),
                             "the preview was not redrawn"))
      break;
    QImage copy;
    const double peer =
        secondsOf([&] { copy = orv::PhotoGpu::filtered(preview(), orv::FiltroImmagine::colori(identity)); });
    if (!orv::bench::didWork(state, copy.size() == preview().size(), "the copy pass gave no image")) break;
    times.add(state, ours, peer);
  }
  times.report(state, "stack", "copy_pass");
}
BENCHMARK(BM_SliderMoveToPreview)->Arg(1)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// The zone drawn over the preview while painting: the mask rasterised at the preview's
// size and tinted over it.
void BM_ZoneRedraw(benchmark::State& state) {
  const orv::ZonaMaschera many = orv::ZonaMaschera{}.conTratto(tratto(10'000, 0.03));
  const orv::ZonaMaschera few = orv::ZonaMaschera{}.conTratto(tratto(100, 0.03));
  orv::bench::SideBySide times;
  for (auto _ : state) {
    QImage big;
    const double ours = secondsOf([&] {
      big =
          orv::PhotoZona::conZonaVisibile(preview(), many.rasterizza(preview().width(), preview().height()));
    });
    QImage small;
    const double peer = secondsOf([&] {
      small =
          orv::PhotoZona::conZonaVisibile(preview(), few.rasterizza(preview().width(), preview().height()));
    });
    if (!orv::bench::didWork(state, big.size() == preview().size() && big != preview() && small != preview(),
                             "the zone was not drawn"))
      break;
    times.add(state, ours, peer);
  }
  times.report(state, "points_10000", "points_100");
}
BENCHMARK(BM_ZoneRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One move of a lighten stroke: the whole stroke so far drawn again on the preview.
void BM_RetouchMove(benchmark::State& state) {
  if (!orv::bench::photoGpuPerBenchmark(state)) return;
  const orv::ZonaTratto longStroke = tratto(1'000, 0.03);
  const orv::ZonaTratto shortStroke = tratto(100, 0.03);
  orv::bench::SideBySide times;
  for (auto _ : state) {
    std::optional<QImage> big;
    const double ours = secondsOf([&] {
      big = orv::RitoccoGpu::applica(preview(), longStroke, orv::ToneRange::medi,
                                     orv::RitoccoStrumento::schiarisci, 0.35, 0.6);
    });
    std::optional<QImage> small;
    const double peer = secondsOf([&] {
      small = orv::RitoccoGpu::applica(preview(), shortStroke, orv::ToneRange::medi,
                                       orv::RitoccoStrumento::schiarisci, 0.35, 0.6);
    });
    if (!orv::bench::didWork(state, big && small && *big != preview() && *small != preview(),
                             "the stroke was not drawn"))
      break;
    times.add(state, ours, peer);
  }
  times.report(state, "points_1000", "points_100");
}
BENCHMARK(BM_RetouchMove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
