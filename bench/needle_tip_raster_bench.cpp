// Tip raster build time: the cluster tip and the GPU-footprint tip of the largest preset at
// the largest raster side, and the footprint tip of every preset (builds per second). A slow
// needle stroke on the CPU painter, laid pixel by pixel as the engine lays it, beside the
// same stroke drawn from the print's rasters.

#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cmath>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/brushes/needle_tip_raster.h"
#include "orv_design_core/src/canvas/canvas_render_needles.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

using orv::TattooNeedlePreset;

void BM_ClusterTipLargest(benchmark::State& state) {
  for (auto _ : state) {
    if (!orv::bench::didWork(state, !orv::needleClusterTipPixels(512, TattooNeedlePreset::rm49).empty(),
                             "no tip was built"))
      break;
  }
}
BENCHMARK(BM_ClusterTipLargest)->Unit(benchmark::kMillisecond);

void BM_GpuFootprintTipLargest(benchmark::State& state) {
  for (auto _ : state) {
    if (!orv::bench::didWork(state, !orv::pixelImprontaAgoGpu(512, TattooNeedlePreset::rm49).empty(),
                             "no tip was built"))
      break;
  }
}
BENCHMARK(BM_GpuFootprintTipLargest)->Unit(benchmark::kMillisecond);

void BM_GpuFootprintTipPerPreset(benchmark::State& state) {
  const auto preset = static_cast<TattooNeedlePreset>(state.range(0));
  const int side = orv::needleClusterTipRasterPx(144);
  for (auto _ : state) {
    if (!orv::bench::didWork(state, !orv::pixelImprontaAgoGpu(side, preset).empty(), "no tip was built"))
      break;
  }
  state.SetLabel(orv::presetName(preset).toStdString());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GpuFootprintTipPerPreset)
    ->DenseRange(0, orv::kNeedlePresetCount - 1)
    ->Unit(benchmark::kMillisecond);

// True-size coverage, the per-pixel work of the engine's needle shader for 64 needles.
void BM_TrueSizeCoverage64(benchmark::State& state) {
  const orv::ImprontaAgo rec = orv::improntaAgoVera(TattooNeedlePreset::rm49, 64, 1.5);
  const double aa = orv::aaGpu(128);
  double sum = 0;
  for (auto _ : state) {
    const double before = sum;
    for (int i = 0; i < 64; ++i)
      for (int j = 0; j < 64; ++j) sum += orv::alphaImprontaAgo(rec, j / 32.0 - 1, i / 32.0 - 1, aa);
    if (!orv::bench::didWork(state, sum > before, "no coverage was found")) break;
  }
  state.SetItemsProcessed(state.iterations() * 64 * 64);
}
BENCHMARK(BM_TrueSizeCoverage64)->Unit(benchmark::kMillisecond);

// A slow S of 600 hits with the round liner (range 0), the widest curved magnum (1) and a
// true-size magnum (2), on an A6-sized picture at two pixels a unit. The subject lays each
// hit pixel by pixel; the peer draws each from the engine's print rastered for its size (the
// road of a canvas that does not keep shapes: its axes differ by a ten-millionth).
void BM_SlowNeedleStrokeOnTheCpu(benchmark::State& state) {
  struct Tipo {
    const char* nome;
    TattooNeedlePreset preset;
    std::optional<double> agoPx;
  };
  const Tipo tipi[] = {{"pen.tip.rl7", TattooNeedlePreset::rl7, std::nullopt},
                       {"pen.tip.rm49", TattooNeedlePreset::rm49, std::nullopt},
                       {"pen.tip.mg13", TattooNeedlePreset::mg13, 1.2}};
  const Tipo& tipo = tipi[state.range(0)];
  orv::DrawStroke s;
  s.brushId = QString::fromLatin1(tipo.nome);
  s.width = 3;
  s.agoPx = tipo.agoPx;
  s.color = 0xFF12121A;
  for (int i = 0; i < 600; ++i) {
    const double t = i / 600.0;
    s.points.push_back(
        orv::StrokePoint(QPointF(10 + 100 * t, 70 + 30 * std::sin(t * 6.28)), 0.8, 0, 0, 0.8, 0.3));
  }
  const auto dipingi = [&](double sy) {
    QImage img(240, 280, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      orv::QPainterCanvas canvas(img);
      canvas.scale(2, sy);
      orv::_drawNeedleStrokeLikeGpu(canvas, s, orv::StampBrush{}, {});
      canvas.flush();
    }
    return qAlpha(img.pixel(int(2 * (10 + 100 * 0.25)), int(2 * 100))) > 0 || qAlpha(img.pixel(20, 140)) > 0;
  };
  orv::bench::SideBySide tempi;
  for (auto _ : state) {
    const auto inizio = std::chrono::steady_clock::now();
    const bool stesi = dipingi(2);
    const double soggetto = orv::bench::secondsSince(inizio);
    const auto poi = std::chrono::steady_clock::now();
    const bool disegnati = dipingi(2 * (1 + 1e-7));
    const double pari = orv::bench::secondsSince(poi);
    if (!orv::bench::didWork(state, stesi && disegnati, "the stroke laid no ink")) break;
    tempi.add(state, soggetto, pari);
  }
  tempi.report(state, "laid", "rasters");
  state.SetLabel(tipo.nome);
}
BENCHMARK(BM_SlowNeedleStrokeOnTheCpu)->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
