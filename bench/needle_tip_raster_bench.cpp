// Tip raster build time: the cluster tip and the GPU-footprint tip of the largest preset at
// the largest raster side, and the footprint tip of every preset (builds per second).

#include <benchmark/benchmark.h>

#include "bench/bench_work_check.h"
#include "orv_design_core/src/needle_footprint.h"
#include "orv_design_core/src/needle_tip_raster.h"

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

}  // namespace
