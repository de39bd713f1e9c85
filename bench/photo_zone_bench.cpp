// Painting a photo zone and a retouch stroke at the speed of a brush (run under a display:
// the road depends on the GL renderer). A stroke of 40 moves at radius 60 px on a
// 3000 x 2000 photo, previewed on its 2560 px copy: the time of each move on the road the
// studio takes here (the GPU road redraws the whole stack; on a software rasteriser the CPU
// road recomposes the box the move changed), beside the same stroke rendered whole once.
// Targets: 16.7 ms a move on average and 100 ms for the worst move. Each iteration checks
// that the mask changed where the stroke went and that the last picture equals the whole
// render.

#include <benchmark/benchmark.h>

#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/photo_gpu_bench.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/photo/anteprima_zona.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/photo_zona.h"
#include "orv_design_core/src/photo/ritocco_in_corso.h"
#include "orv_design_core/src/photo/zona_maschera.h"

namespace {

constexpr int kMoves = 40;
// The photo is 3000 px wide: a 60 px brush.
constexpr double kRaggio = 60.0 / 3000.0;

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return orv::bench::secondsSince(start);
}

// The 2560 px preview copy of a 3000 x 2000 photo.
const QImage& preview() {
  static const QImage image = [] {
    QImage photo(3000, 2000, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&photo);
    QLinearGradient g(0, 0, 3000, 2000);
    g.setColorAt(0, QColor(30, 90, 160));
    g.setColorAt(1, QColor(220, 170, 90));
    p.fillRect(photo.rect(), g);
    p.end();
    return orv::PhotoGpu::downscaled(photo, 2560);
  }();
  return image;
}

orv::PhotoAdjustments brighter() {
  orv::PhotoAdjustments a = orv::PhotoAdjustments::identity();
  a.params.exposure = 0.6;
  return a;
}

// The points of a stroke of `moves` moves at mouse speed: about 15 px of the photo apart.
std::vector<QPointF> path(int moves) {
  std::vector<QPointF> out;
  for (int i = 0; i <= moves; ++i) {
    const double t = double(i) / moves;
    out.emplace_back(0.3 + 0.2 * t, 0.5 + 0.05 * std::sin(t * 6));
  }
  return out;
}

// The mask covers the stroke's points and leaves a far corner untouched.
bool maskFollows(const QImage& mask, const std::vector<QPointF>& points) {
  for (const QPointF& p : points)
    if (qAlpha(mask.pixel(int(p.x() * mask.width()), int(p.y() * mask.height()))) < 200) return false;
  return qAlpha(mask.pixel(5, 5)) == 0;
}

struct Moves {
  double total = 0;
  double worst = 0;
  void add(double seconds) {
    total += seconds;
    worst = std::max(worst, seconds);
  }
  // The move's mean against the whole stroke, and the mean and worst move in milliseconds.
  void report(benchmark::State& state, const orv::bench::SideBySide& times) const {
    times.report(state, "per_move", "whole_stroke_once");
    const double n = double(state.iterations()) * kMoves;
    state.counters["mean_move_ms"] = total / n * 1e3;
    state.counters["worst_move_ms"] = worst * 1e3;
  }
};

void BM_ZoneStroke(benchmark::State& state) {
  if (!orv::bench::photoGpuPerBenchmark(state)) return;
  const bool gpuRoad = orv::PhotoGpu::accelerated();
  state.SetLabel(gpuRoad ? "GPU road" : "CPU road (software rasteriser)");
  const std::vector<QPointF> points = path(kMoves);
  orv::FotoRegolazione step;
  step.adjustments = brighter();
  const std::optional<QImage> adjusted = orv::PhotoGpu::adjust(preview(), step.adjustments);
  orv::bench::SideBySide times;
  Moves moves;
  for (auto _ : state) {
    orv::ZonaMaschera zona;
    zona =
        zona.conTratto(orv::ZonaTratto{.punti = {points[0]}, .raggio = kRaggio, .pressioni = std::nullopt});
    orv::AnteprimaZona kept(preview(), adjusted, true);
    kept.aggiorna(zona);
    QImage shown;
    double ours = 0;
    for (int i = 1; i <= kMoves; ++i) {
      zona = zona.conUltimo(zona.tratti.back().conPunto(points[std::size_t(i)]));
      const double move = secondsOf([&] {
        if (gpuRoad) {
          step.zona = zona;
          std::optional<QImage> out = orv::FotoPila::rendiGpu(preview(), {step}, 1);
          shown = out ? orv::PhotoZona::conZonaVisibile(*out, zona.rasterizza(out->width(), out->height()))
                      : QImage();
        } else {
          kept.aggiorna(zona);
          shown = kept.immagine();
        }
      });
      ours += move;
      moves.add(move);
    }
    QImage whole;
    const double peer = secondsOf([&] {
      if (gpuRoad) {
        const QImage mask = zona.rasterizza(preview().width(), preview().height());
        whole = orv::PhotoZona::conZonaVisibile(orv::PhotoZona::componi(preview(), *adjusted, mask, 1), mask);
      } else {
        orv::AnteprimaZona fresh(preview(), adjusted, true);
        fresh.aggiorna(zona);
        whole = fresh.immagine();
      }
    });
    const QImage mask = zona.rasterizza(preview().width(), preview().height());
    if (!orv::bench::didWork(state, maskFollows(mask, points), "the mask did not follow the stroke")) break;
    if (!gpuRoad &&
        !orv::bench::didWork(state, shown == whole, "the kept preview differs from the whole render"))
      break;
    times.add(state, ours / kMoves, peer);
  }
  moves.report(state, times);
}
BENCHMARK(BM_ZoneStroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Where the stroke went the picture is lighter than the photo; a far corner is the photo's.
bool retouchFollows(const QImage& shown, const std::vector<QPointF>& points) {
  for (const QPointF& p : points) {
    const QPoint at(int(p.x() * shown.width()), int(p.y() * shown.height()));
    if (qGray(shown.pixel(at)) <= qGray(preview().pixel(at))) return false;
  }
  return shown.pixel(5, 5) == preview().pixel(5, 5);
}

// A lighten stroke: each move redraws the box it changed of the kept picture.
void BM_RetouchStroke(benchmark::State& state) {
  if (!orv::bench::photoGpuPerBenchmark(state)) return;
  const std::vector<QPointF> points = path(kMoves);
  orv::bench::SideBySide times;
  Moves moves;
  for (auto _ : state) {
    orv::ZonaTratto stroke{.punti = {points[0]}, .raggio = kRaggio, .pressioni = std::nullopt};
    orv::RitoccoInCorso kept(preview(), orv::ToneRange::medi, orv::RitoccoStrumento::schiarisci, 0.6, 0.6);
    std::optional<QImage> shown = kept.aggiorna(stroke);
    double ours = 0;
    for (int i = 1; i <= kMoves; ++i) {
      stroke = stroke.conPunto(points[std::size_t(i)]);
      const double move = secondsOf([&] { shown = kept.aggiorna(stroke); });
      ours += move;
      moves.add(move);
    }
    std::optional<QImage> whole;
    const double peer = secondsOf([&] {
      whole = orv::RitoccoGpu::applica(preview(), stroke, orv::ToneRange::medi,
                                       orv::RitoccoStrumento::schiarisci, 0.6, 0.6);
    });
    if (!orv::bench::didWork(state, shown && whole && retouchFollows(*shown, points),
                             "the stroke did not lighten where it went"))
      break;
    if (!orv::bench::didWork(state, shown->convertToFormat(whole->format()) == *whole,
                             "the kept picture differs from the whole stroke"))
      break;
    times.add(state, ours / kMoves, peer);
  }
  moves.report(state, times);
}
BENCHMARK(BM_RetouchStroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
