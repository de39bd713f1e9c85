// A bucket tap turned into ink on the engine, on a 2600 x 1820 line layer: the layer read
// back, the fill mask flooded from the tap, traced into simplified outlines, and the fill
// stroke drawn under the lines; beside it the CPU flood fill (floodFillMask) of the same
// picture and seed alone. Every iteration checks that the fill reached the layer. The ratio
// (engine tap over CPU fill) prints last; the aim is 3 or less. Run under a display
// (xvfb-run).
//
// Each iteration starts from the same line layer. With argument 0 it is the same ink image
// each time (as after an undo of the last fill), which the engine read back before and
// kept; with 1 a new image of the same lines each time (as after any other edit), read back
// in the tap.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "bench/side_by_side.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "orv_design_core/src/gpu/motore/stamps/riempimento_gpu.h"
#include "orv_design_core/src/painter_rules/flood_fill_mask.h"

namespace {

using namespace orv;

constexpr int kW = 2600;
constexpr int kH = 1820;
constexpr int kSemeX = kW / 2 + 37;
constexpr int kSemeY = kH / 2 + 11;

// Dark line art on a clear layer: a ring holding the tap, crossed by lines that make its
// inside ragged, and lines outside it.
QImage lineArt() {
  QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  const double cx = kW / 2.0, cy = kH / 2.0;
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < kW; ++x) {
      const double d = std::hypot(x - cx, (y - cy) * 1.3);
      const bool line = (d > 800 && d < 806) || (x % 173 < 2 && y % 5 != 0) || (y % 211 < 2 && x % 7 != 0);
      if (line) row[x] = qRgba(20, 20, 30, 255);
    }
  }
  return img;
}

std::vector<GpuPointerSample> campioniDelRiempimento(const std::vector<Contorno>& contorni) {
  std::vector<GpuPointerSample> out;
  for (const Contorno& c : contorni) {
    for (const QPointF& p : c) out.push_back({p.x(), p.y(), 1, 0, 0, 0});
    out.push_back({0, 0, -1, 0, 0, 0});
  }
  return out;
}

void BM_BucketTapToInk(benchmark::State& state) {
  if (!bench::contestoPerBenchmark()) {
    state.SkipWithError("no OpenGL 3.3");
    return;
  }
  ManualTimerService timers{1'000'000'000};
  MotoreGpu motore(&timers);
  motore.ensureCapabilities();
  motore.resize(kW, kH);
  const QImage arte = lineArt();
  const GpuImage linee = immagineDaQImage(arte);
  ConfigPennello secchio;
  secchio.kind = GpuBrushKind::riempimento;
  secchio.rgba = {0.9, 0.3, 0.1, 1};
  // The CPU fill reads the same picture as the engine gives back.
  motore.documento.risolvi(std::nullopt)->sostituisciInchiostro(linee);
  const std::optional<GpuLayerPixels> picture = motore.layerPixels("__base");
  if (!bench::didWork(state, picture.has_value(), "the line layer did not read back")) return;
  // One tap on the line layer: the number of outlines it traced.
  const auto tap = [&] {
    const std::shared_ptr<const GpuLayerPixels> px = motore.pixelLetti("__base");
    if (!px) return std::size_t(0);
    const MascheraRiempimento mask = mascheraRiempimento(px->bgra, kW, kH, kSemeX, kSemeY, 1, 0);
    const std::vector<Contorno> outline = contorniMaschera(mask, kW, kH);
    motore.impostaPennello(secchio);
    motore.beginStroke({}, std::nullopt);
    motore.appendPointerSamples(campioniDelRiempimento(outline));
    motore.endStroke();
    return outline.size();
  };
  // A first tap, untimed, compiles the compositing programs and fills the texture pool, as
  // any drawing does long before a studio's first fill.
  tap();
  bench::SideBySide times;
  const bool nuovaOgniVolta = state.range(0) == 1;
  for (auto _ : state) {
    motore.documento.risolvi(std::nullopt)
        ->sostituisciInchiostro(nuovaOgniVolta ? immagineDaQImage(arte) : linee);
    std::size_t contorni = 0;
    const double gpu = bench::glSecondsOf([&] { contorni = tap(); });
    const std::optional<GpuLayerPixels> after = motore.layerPixels("__base");
    const std::size_t at = (std::size_t(kSemeY) * kW + kSemeX) * 4;
    if (!bench::didWork(state,
                        contorni > 0 && after && after->bgra[at + 3] == 255 && after->bgra[at + 2] > 200,
                        "the tap left no fill on the layer"))
      break;

    std::size_t region = 0;
    const auto start = std::chrono::steady_clock::now();
    const auto cpuMask = floodFillMask(picture->bgra, kW, kH, kSemeX, kSemeY);
    const double cpu = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (cpuMask)
      for (const std::uint8_t b : *cpuMask) region += b;
    if (!bench::didWork(state, region > 100000, "the CPU fill found no region")) break;
    times.add(state, gpu, cpu);
  }
  times.report(state, "engine_tap", "cpu_flood_fill");
}
BENCHMARK(BM_BucketTapToInk)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
