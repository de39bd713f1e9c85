// Needle hits per second of the tattoo-machine sampler over a long stroke: pointer moves
// every 8 ms along a wavy 20,000 px path, for a thin liner and the big magnums.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "bench/bench_work_check.h"
#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"

namespace {

using orv::TattooNeedlePreset;

void BM_NeedleSamplerLongStroke(benchmark::State& state) {
  orv::TattooMachineSettings machine;
  machine.needle = static_cast<TattooNeedlePreset>(state.range(0));
  machine.voltage = 11;
  const double speedPxPerS = static_cast<double>(state.range(1));
  const double stepPx = speedPxPerS * 0.008;
  const int moves = static_cast<int>(20000 / stepPx);
  std::mt19937 engine(7);
  orv::TattooMachineSampler sampler([&engine] { return std::generate_canonical<double, 32>(engine); });
  std::vector<orv::MachineDot> dots;
  size_t hits = 0;
  for (auto _ : state) {
    const size_t before = hits;
    sampler.reset({0, 0}, 0);
    sampler.dipInk();
    for (int i = 1; i <= moves; ++i) {
      dots.clear();
      const double x = i * stepPx;
      sampler.sampleTo({x, 40 * std::sin(x / 300)}, i * 8000LL, dots, machine, 0.6, 0.3, 0.2, std::nullopt,
                       false);
      hits += dots.size();
    }
    if (!orv::bench::didWork(state, hits > before, "the stroke made no needle hits")) break;
  }
  state.SetLabel(orv::presetName(machine.needle).toStdString() + " at " + std::to_string(state.range(1)) +
                 " px/s");
  const double tracks = static_cast<double>(orv::trackConfigs(machine.needle).size());
  state.counters["dots/s"] = benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
  state.counters["hits/s"] =
      benchmark::Counter(static_cast<double>(hits) / tracks, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_NeedleSamplerLongStroke)
    ->Args({static_cast<int>(TattooNeedlePreset::rl7), 400})
    ->Args({static_cast<int>(TattooNeedlePreset::rl7), 2400})
    ->Args({static_cast<int>(TattooNeedlePreset::rm19), 400})
    ->Args({static_cast<int>(TattooNeedlePreset::rm19), 2400})
    ->Args({static_cast<int>(TattooNeedlePreset::rm49), 2400})
    ->Unit(benchmark::kMillisecond);

// The worst case of one move: a long in-between sample at the previous, near-zero speed.
void BM_NeedleSamplerSlowInBetweenMove(benchmark::State& state) {
  orv::TattooMachineSettings machine;
  machine.needle = TattooNeedlePreset::rm49;
  orv::TattooMachineSampler sampler([] { return 0.5; });
  std::vector<orv::MachineDot> dots;
  for (auto _ : state) {
    dots.clear();
    sampler.reset({0, 0}, 0);
    sampler.sampleTo({0.01, 0}, 120000, dots, machine, 0.5, 0, 0, std::nullopt, false);
    sampler.sampleTo({80, 0}, 120000, dots, machine, 0.5, 0, 0, std::nullopt, true);
    if (!orv::bench::didWork(state, !dots.empty(), "the move made no needle hits")) break;
  }
  state.counters["dots"] = static_cast<double>(dots.size());
}

BENCHMARK(BM_NeedleSamplerSlowInBetweenMove)->Unit(benchmark::kMicrosecond);

}  // namespace
