// Writing (the editor's writer and the engine's) and reading the stroke replay blob of 10,000
// strokes of 200 samples each (about 49 MB), side by side with a memcpy of the same bytes
// into a new buffer, as each blob pass fills one. Each iteration checks the blob's
// size or the strokes read back; the counters give MB/s of both and the ratio comes last.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/gpu/motore/stamps/blob_rigioco.h"
#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTratti = 10000;
constexpr int kCampioni = 200;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::vector<orv::TrattoDaRigiocare>& tratti() {
  static const std::vector<orv::TrattoDaRigiocare> all = [] {
    std::vector<orv::TrattoDaRigiocare> out(kTratti);
    for (int t = 0; t < kTratti; ++t) {
      out[t].config.baseRadius = 4 + t % 9;
      out[t].config.rgba = {0.1, 0.2, 0.3, 1};
      out[t].campioni.reserve(kCampioni);
      for (int i = 0; i < kCampioni; ++i)
        out[t].campioni.push_back({10.0 + i * 3, 50 + 20 * std::sin(i * 0.1 + t), 0.5, 0.1, 0.2, i / 120.0});
    }
    return out;
  }();
  return all;
}

// The peer: the same bytes copied into a new buffer, as both blob passes make theirs.
double memcpySeconds(const std::vector<std::uint8_t>& from) {
  const auto start = Clock::now();
  std::vector<std::uint8_t> to(from.size());
  std::memcpy(to.data(), from.data(), from.size());
  benchmark::DoNotOptimize(to.data());
  return secondsSince(start);
}

void report(benchmark::State& state, const orv::bench::SideBySide& times, std::size_t bytes,
            const char* what) {
  times.report(state, what, "memcpy");
  const double perRunMb = double(bytes) / 1e6;
  const double ratio = state.counters["ratio"];
  state.counters["MB"] = perRunMb;
  // Throughput relative to memcpy: the subject's MB/s over memcpy's, the inverse of the time ratio.
  state.SetLabel(std::string(what) + "_over_memcpy_throughput=" + std::to_string(ratio > 0 ? 1 / ratio : 0));
}

const std::vector<orv::metal::MetalReplayStroke>& trattiDellEditor() {
  static const std::vector<orv::metal::MetalReplayStroke> all = [] {
    std::vector<orv::metal::MetalReplayStroke> out(kTratti);
    for (int t = 0; t < kTratti; ++t) {
      out[t].config.baseRadius = tratti()[t].config.baseRadius;
      out[t].samples = tratti()[t].campioni;
    }
    return out;
  }();
  return all;
}

void BM_EncodeReplayBatch(benchmark::State& state) {
  const auto& all = trattiDellEditor();
  const std::vector<std::uint8_t> sample = orv::metal::MetalStrokeBatchCodec::encode(all, true);
  orv::bench::SideBySide times;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<std::uint8_t> blob = orv::metal::MetalStrokeBatchCodec::encode(all, true);
    benchmark::DoNotOptimize(blob.data());
    const double write = secondsSince(start);
    if (!orv::bench::didWork(state, blob.size() == sample.size() && blob.size() > 8,
                             "the batch was not encoded"))
      break;
    times.add(state, write, memcpySeconds(sample));
  }
  report(state, times, sample.size(), "encode");
}
BENCHMARK(BM_EncodeReplayBatch)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_WriteReplayBlob(benchmark::State& state) {
  const auto& all = tratti();
  const std::vector<std::uint8_t> sample = orv::scriviBlobRigioco(all);
  orv::bench::SideBySide times;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<std::uint8_t> blob = orv::scriviBlobRigioco(all);
    benchmark::DoNotOptimize(blob.data());
    const double write = secondsSince(start);
    if (!orv::bench::didWork(state, blob.size() == sample.size() && blob.size() > 8,
                             "the blob was not written"))
      break;
    times.add(state, write, memcpySeconds(sample));
  }
  report(state, times, sample.size(), "write");
}
BENCHMARK(BM_WriteReplayBlob)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadReplayBlob(benchmark::State& state) {
  const std::vector<std::uint8_t> blob = orv::scriviBlobRigioco(tratti());
  orv::bench::SideBySide times;
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto read = orv::leggiBlobRigioco(blob);
    benchmark::DoNotOptimize(read);
    const double seconds = secondsSince(start);
    if (!orv::bench::didWork(state,
                             read && read->size() == kTratti && read->back().campioni.size() == kCampioni,
                             "the blob did not read back whole"))
      break;
    times.add(state, seconds, memcpySeconds(blob));
  }
  report(state, times, blob.size(), "read");
}
BENCHMARK(BM_ReadReplayBlob)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
