// Layer filters on a 12-megapixel layer: motion blur at its longest streak (400 samples),
// and the box blur at its largest pass radius for comparison.

#include <benchmark/benchmark.h>

#include "bench/bench_work_check.h"
#include "orv_design_core/src/filtri/filtri_livello.h"

namespace {

constexpr int kW = 4000;
constexpr int kH = 3000;

const orv::RgbaDritti& layer() {
  static const orv::RgbaDritti px = [] {
    orv::RgbaDritti out(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        std::uint8_t* p = &out[(static_cast<size_t>(y) * kW + x) * 4];
        p[0] = static_cast<std::uint8_t>(x);
        p[1] = static_cast<std::uint8_t>(y);
        p[2] = static_cast<std::uint8_t>(x ^ y);
        p[3] = (x / 64 + y / 64) % 3 ? 255 : 0;
      }
    }
    return out;
  }();
  return px;
}

void BM_MossoLongest12MP(benchmark::State& state) {
  const double angle = static_cast<double>(state.range(0));
  for (auto _ : state) {
    const orv::RgbaDritti out = orv::mosso(layer(), kW, kH, 400, angle);
    if (!orv::bench::didWork(state, out.size() == layer().size() && out != layer(),
                             "the layer was not blurred"))
      break;
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{kW} * kH);
}
BENCHMARK(BM_MossoLongest12MP)->Arg(0)->Arg(35)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SfocaLargest12MP(benchmark::State& state) {
  for (auto _ : state) {
    const orv::RgbaDritti out = orv::sfoca(layer(), kW, kH, 680);
    if (!orv::bench::didWork(state, out.size() == layer().size() && out != layer(),
                             "the layer was not blurred"))
      break;
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{kW} * kH);
}
BENCHMARK(BM_SfocaLargest12MP)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
