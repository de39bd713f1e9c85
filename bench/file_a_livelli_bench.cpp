// Layered picture file: writing and reading canvas-sized layers at export size.
#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include "bench/bench_work_check.h"
#include "orv_design_core/src/file/file_a_livelli.h"

namespace {

// A layer with a soft blob of ink in its middle and noise along one edge, so rows mix
// runs and literals as drawn layers do.
orv::LivelloFile drawnLayer(int w, int h, int seed) {
  QByteArray rgba(qint64(w) * h * 4, '\0');
  QRandomGenerator random(seed);
  for (int y = h / 4; y < h * 3 / 4; ++y) {
    for (int x = w / 4; x < w * 3 / 4; ++x) {
      char* p = rgba.data() + (qint64(y) * w + x) * 4;
      p[0] = char(seed * 40);
      p[1] = char((x / 64) * 8);
      p[2] = char((y / 64) * 8);
      p[3] = char(x % 97 < 60 ? 255 : random.bounded(256));
    }
  }
  return {QStringLiteral("Livello %1").arg(seed), rgba, 1.0, true, orv::ImageBlendMode::normal};
}

std::vector<orv::LivelloFile> layers(int count, int w, int h) {
  std::vector<orv::LivelloFile> out;
  for (int i = 0; i < count; ++i) out.push_back(drawnLayer(w, h, i + 1));
  return out;
}

void BM_WriteLayers(benchmark::State& state) {
  const int w = int(state.range(1)), h = int(state.range(2));
  const auto input = layers(int(state.range(0)), w, h);
  for (auto _ : state) {
    const std::optional<QByteArray> file = orv::scriviFileALivelli(w, h, input);
    if (!orv::bench::didWork(state, file && file->size() > qint64(w) * h / 8, "no file was written")) break;
  }
  state.SetBytesProcessed(state.iterations() * qint64(w) * h * 4 * state.range(0));
}
BENCHMARK(BM_WriteLayers)->Args({3, 3840, 2160})->Args({10, 3508, 2480})->Unit(benchmark::kMillisecond);

void BM_ReadLayers(benchmark::State& state) {
  const int w = int(state.range(1)), h = int(state.range(2));
  const QByteArray file = *orv::scriviFileALivelli(w, h, layers(int(state.range(0)), w, h));
  for (auto _ : state) {
    const std::optional<orv::FileALivelli> read = orv::leggiFileALivelli(file);
    if (!orv::bench::didWork(state, read.has_value(), "the file was not read")) break;
  }
  state.SetBytesProcessed(state.iterations() * qint64(w) * h * 4 * state.range(0));
}
BENCHMARK(BM_ReadLayers)->Args({3, 3840, 2160})->Args({10, 3508, 2480})->Unit(benchmark::kMillisecond);

}  // namespace
