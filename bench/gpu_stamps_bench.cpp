// Stamps per second of the GPU engine's brush programs beside the CPU stamp renderer on the
// same dabs: a 64 px soft round stamp every 16 px along a 4,000 px stroke on a 4096 x 4096
// layer (251 stamps, the CPU's own stamp sites). The engine draws them with its airbrush
// program onto a 4096 x 4096 texture and is timed until the GPU has finished; the CPU draws
// its tinted soft tip. Each pass checks the middle of the stroke was painted; the ratio
// (GPU stamps/s over CPU stamps/s) comes last. Run under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "bench/soft_round_stroke.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_stamps.h"
#include "orv_design_core/src/gpu/motore/pennelli_caricati.h"
#include "orv_design_core/src/gpu/motore/stamps/geometria_timbro.h"
#include "orv_design_core/src/gpu/motore/tela_gpu.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

using namespace orv::bench;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The airbrush configuration whose stamp radius at full pressure is the CPU tip's.
orv::ConfigPennello airbrushOfTheSameSize() {
  orv::ConfigPennello c;
  c.kind = orv::GpuBrushKind::airbrush;
  c.baseRadius = 1;
  c.flow = 1;
  const orv::Timbro unit{0, 0, 1, 0, 0, 0.5, 0, 0, 0};
  c.baseRadius = kDiameter / 2 / orv::GeometriaTimbro::di(unit, c).raggio;
  return c;
}

std::vector<orv::Timbro> stampsAt(const std::vector<orv::StampSite>& sites) {
  std::vector<orv::Timbro> out;
  for (std::size_t i = 0; i < sites.size(); ++i)
    out.push_back(orv::Timbro{sites[i].position.x(), sites[i].position.y(), 1, 0, 0, double(i % 97) / 97.0, 0,
                              double(i) * 16, 0});
  return out;
}

void BM_GpuBesideCpuStamps(benchmark::State& state) {
  orv::ContestoGpu* gpu = orv::bench::contestoPerBenchmark();
  if (!gpu) {
    state.SkipWithError("no OpenGL 3.3: run under a display");
    return;
  }
  auto& gl = gpu->gl();
  orv::PennelliCaricati pennelli;
  pennelli.carica();
  if (!pennelli.haProgramma(orv::GpuBrushKind::airbrush)) {
    state.SkipWithError("the airbrush program did not load");
    return;
  }
  const orv::StampBrush brush = softRoundBrush();
  const orv::DrawStroke stroke = straightStroke();
  const std::vector<orv::StampSite> sites = orv::stampSites(stroke, brush);
  const std::vector<orv::Timbro> stamps = stampsAt(sites);
  const orv::ConfigPennello config = airbrushOfTheSameSize();
  const orv::DesignCanvasPainter painter(0, 0, {}, 37.8);
  const orv::CanvasRenderStamps renderer(painter);
  QImage layer(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  const GLuint texture = gpu->prendiTexture(kSide, kSide);
  double gpuSeconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    orv::TelaGpu tela(texture, kSide, kSide);
    tela.clear();
    gl.glFinish();
    const auto start = Clock::now();
    pennelli.disegna(tela, stamps, config);
    gl.glFinish();
    const double g = secondsSince(start);
    std::uint8_t middle[4] = {0, 0, 0, 0};
    gl.glReadPixels(kSide / 2, int(kRow), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    if (!orv::bench::didWork(state, middle[3] > 0, "the engine left the middle of the stroke unpainted"))
      break;

    layer.fill(0);
    const auto cpuStart = Clock::now();
    {
      orv::QPainterCanvas canvas(layer);
      renderer._drawStampStroke(canvas, stroke, brush);
    }
    const double c = secondsSince(cpuStart);
    if (!orv::bench::didWork(state, qAlpha(layer.pixel(kSide / 2, int(kRow))) > 0,
                             "the CPU left the middle of the stroke unpainted"))
      break;
    state.SetIterationTime(g);
    gpuSeconds += g;
    cpuSeconds += c;
  }
  gpu->rendiTexture(texture, kSide, kSide);
  const double runs = static_cast<double>(state.iterations());
  const double n = static_cast<double>(stamps.size());
  state.counters["stamps"] = n;
  state.counters["gpu_stamps_per_s"] = gpuSeconds > 0 ? n * runs / gpuSeconds : 0;
  state.counters["cpu_stamps_per_s"] = cpuSeconds > 0 ? n * runs / cpuSeconds : 0;
  state.SetLabel("gpu_over_cpu=" + std::to_string(gpuSeconds > 0 ? cpuSeconds / gpuSeconds : 0));
}
BENCHMARK(BM_GpuBesideCpuStamps)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
