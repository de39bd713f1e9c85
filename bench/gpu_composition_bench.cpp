// Composing a 20-layer A4 document (2480 x 3508) on the GPU engine beside the CPU paint pass
// over the same layers: the engine draws its document onto a texture and is timed until the
// GPU has finished; the CPU painter, with the inputs the editor gives it, draws every layer
// from its baked bitmap. Two documents, the same on both sides: layers as drawn (normal, at
// full opacity), as most documents are, and layers faded to 0.9 with every third one
// multiplying, so both sides isolate and blend. Each pass checks a pixel that every layer
// covers; the ratio (CPU time over GPU time) comes last. Run under a display (xvfb-run).

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/documento_gpu.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kW = 2480;
constexpr int kH = 3508;
constexpr int kLayers = 20;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A band of colour across the sheet, a different one per layer, over the middle point.
QImage layerPixels(int i) {
  QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.fillRect(QRect(0, kH / 2 - 300 - 40 * i, kW, 600 + 80 * i), QColor::fromHsv(i * 17 % 360, 180, 220, 200));
  p.fillRect(QRect(100 + 90 * i, 0, 120, kH), QColor(30, 30, 30, 255));
  return img;
}

// The two documents: layers as drawn, or faded with every third one multiplying.
enum class Document { asDrawn = 0, fadedAndMultiplying = 1 };

bool multiplies(Document d, int i) {
  return d == Document::fadedAndMultiplying && i % 3 == 2;
}

double opacityOf(Document d) {
  return d == Document::fadedAndMultiplying ? 0.9 : 1.0;
}

void BM_GpuBesideCpuComposition(benchmark::State& state) {
  orv::ContestoGpu* gpu = orv::bench::contestoPerBenchmark();
  if (!gpu) {
    state.SkipWithError("no OpenGL 3.3: run under a display");
    return;
  }
  auto& gl = gpu->gl();
  const auto kind = static_cast<Document>(state.range(0));
  orv::DocumentoGpu doc;
  std::vector<orv::GpuLayerEntry> entries;
  std::vector<orv::DesignLayerPtr> layers;
  auto cache = std::make_shared<std::map<QString, QImage>>();
  for (int i = 0; i < kLayers; ++i) {
    orv::GpuLayerEntry e;
    e.id = "l" + std::to_string(i);
    e.opacity = opacityOf(kind);
    e.blend = multiplies(kind, i) ? "multiply" : "normal";
    entries.push_back(e);
    auto l = std::make_shared<orv::DesignLayer>();
    l->id = QString::fromStdString(e.id);
    l->opacity = opacityOf(kind);
    l->blendMode = multiplies(kind, i) ? orv::ImageBlendMode::multiply : orv::ImageBlendMode::normal;
    layers.push_back(l);
  }
  doc.sync(entries, entries.front().id);
  for (int i = 0; i < kLayers; ++i) {
    const QImage px = layerPixels(i);
    doc.livello(entries[std::size_t(i)].id)->sostituisciInchiostro(orv::immagineDaQImage(px));
    (*cache)[layers[std::size_t(i)]->id] = px;
  }
  // As the editor's canvas builds its painter: flat stamp paint, the cache's filter left to
  // the painter, a light sheet.
  orv::DesignCanvasPainterInputs in;
  in.layerRasterCache = cache;
  in.flatStampLayerPaint = true;
  in.stampInkFlatCompositing = true;
  in.isLightBackground = true;
  const orv::DesignCanvasPainter painter(-1, 0xFFFFFFFF, layers, 118, in);
  QImage sheet(kW, kH, QImage::Format_ARGB32_Premultiplied);
  const GLuint texture = gpu->prendiTexture(kW, kH);
  double gpuSeconds = 0, cpuSeconds = 0;
  for (auto _ : state) {
    orv::TelaGpu tela(texture, kW, kH);
    tela.fillRect(QRectF(0, 0, kW, kH), {1, 1, 1, 1}, orv::OpGpu::source);
    gl.glFinish();
    const auto start = Clock::now();
    orv::disegnaDocumento(tela, doc, QSizeF(kW, kH), 1);
    gl.glFinish();
    const double g = secondsSince(start);
    std::uint8_t middle[4] = {255, 255, 255, 255};
    gl.glReadPixels(kW / 2, kH / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
    if (!orv::bench::didWork(state, middle[0] < 250, "the engine left the middle of the sheet white")) break;

    sheet.fill(0);
    const auto cpuStart = Clock::now();
    {
      orv::QPainterCanvas canvas(sheet);
      painter.paint(canvas, QSizeF(kW, kH));
    }
    const double c = secondsSince(cpuStart);
    if (!orv::bench::didWork(state, qRed(sheet.pixel(kW / 2, kH / 2)) < 250,
                             "the CPU left the middle of the sheet white"))
      break;
    state.SetIterationTime(g);
    gpuSeconds += g;
    cpuSeconds += c;
  }
  gpu->rendiTexture(texture, kW, kH);
  const double runs = static_cast<double>(state.iterations());
  state.counters["gpu_ms"] = gpuSeconds / runs * 1e3;
  state.counters["cpu_ms"] = cpuSeconds / runs * 1e3;
  state.SetLabel(std::string(kind == Document::asDrawn ? "as_drawn" : "faded_and_multiplying") +
                 " cpu_over_gpu=" + std::to_string(gpuSeconds > 0 ? cpuSeconds / gpuSeconds : 0));
}
BENCHMARK(BM_GpuBesideCpuComposition)
    ->Arg(int(Document::asDrawn))
    ->Arg(int(Document::fadedAndMultiplying))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
