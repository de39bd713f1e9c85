// Compositing one 1024 x 1024 layer onto a backdrop, for every layer blend mode.

#include <benchmark/benchmark.h>

#include "bench/bench_work_check.h"
#include "orv_design_core/src/surface/pixel_compositor.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

void BM_LayerBlend(benchmark::State& state) {
  const auto layerMode = static_cast<orv::ImageBlendMode>(state.range(0));
  const orv::CanvasBlendMode mode = orv::canvasBlendModeFor(layerMode);
  QImage target(1024, 1024, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    state.PauseTiming();
    target.fill(0xFF3366CC);
    state.ResumeTiming();
    orv::QPainterCanvas canvas(target);
    canvas.saveLayer(std::nullopt, orv::CanvasPaint::layer(0.8, mode));
    canvas.drawRect(QRectF(0, 0, 1024, 1024), orv::CanvasPaint::fill(0xB4E0401A));
    canvas.restore();
    canvas.flush();
    if (!orv::bench::didWork(state, target.pixel(512, 512) != 0xFF3366CC, "the layer was not composited"))
      break;
  }
  state.SetLabel(orv::imageBlendModeName(layerMode).toStdString());
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}

BENCHMARK(BM_LayerBlend)->DenseRange(0, orv::kImageBlendModeCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The compositor alone, without the layer's allocation and the final copy.
void BM_CompositorOnly(benchmark::State& state) {
  const auto mode = orv::canvasBlendModeFor(static_cast<orv::ImageBlendMode>(state.range(0)));
  QImage target(1024, 1024, QImage::Format_ARGB32_Premultiplied);
  QImage layer(1024, 1024, QImage::Format_ARGB32_Premultiplied);
  layer.fill(0xB4A0301A);
  for (auto _ : state) {
    state.PauseTiming();
    target.fill(0xFF3366CC);
    state.ResumeTiming();
    orv::compositeImage(mode, layer, target, QPoint(0, 0), 0.8f);
    if (!orv::bench::didWork(state, target.pixel(512, 512) != 0xFF3366CC, "the layer was not composited"))
      break;
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}

BENCHMARK(BM_CompositorOnly)
    ->Arg(int(orv::ImageBlendMode::hue))
    ->Arg(int(orv::ImageBlendMode::colorBurn))
    ->Unit(benchmark::kMillisecond);

}  // namespace
