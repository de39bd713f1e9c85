// The document painter on the CPU: a full paint pass of a large sheet, and a long
// machine stroke.

#include <benchmark/benchmark.h>

#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/qpainter_canvas.h"

namespace {

orv::DrawStrokePtr wavyStroke(int seed, double width, double height) {
  auto s = std::make_shared<orv::DrawStroke>();
  const double y0 = std::fmod(seed * 97.0, height), x0 = std::fmod(seed * 53.0, width);
  for (int i = 0; i < 24; ++i) s->points.emplace_back(QPointF(x0 + i * 6, y0 + 8 * std::sin(i * 0.4)), 0.7);
  s->width = 6;
  s->color = 0xFF202020;
  return s;
}

// 20 layers of 500 strokes on an A4 sheet at 300 dpi, drawn from vectors.
void BM_PaintPass20x500(benchmark::State& state) {
  const QSizeF sheet(2480, 3508);
  std::vector<orv::DesignLayerPtr> layers;
  for (int l = 0; l < 20; ++l) {
    auto layer = std::make_shared<orv::DesignLayer>();
    for (int s = 0; s < 500; ++s)
      layer->strokes.push_back(wavyStroke(l * 500 + s, sheet.width(), sheet.height()));
    layers.push_back(layer);
  }
  orv::DesignCanvasPainterInputs inputs;
  inputs.flatStampLayerPaint = true;
  const orv::DesignCanvasPainter painter(0, 0xFFFFFFFF, layers, 118.0, inputs);
  QImage target(sheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    orv::QPainterCanvas canvas(target);
    painter.paint(canvas, sheet);
    canvas.flush();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_PaintPass20x500)->Unit(benchmark::kMillisecond)->Iterations(1);

// One machine stroke of 5000 needle hits, some with blowout.
void BM_MachineStroke5000(benchmark::State& state) {
  std::vector<orv::MachineDot> dots;
  for (int i = 0; i < 5000; ++i) {
    dots.push_back(orv::MachineDot{QPointF(20 + (i % 500) * 2.0, 20 + (i / 500) * 40.0), 2.5, 0.8,
                                   i % 97 == 0, 1.0 + (i % 3) * 0.3, double(i % 500), 0.3 * (i % 7)});
  }
  const orv::MachineStroke stroke(dots, 0xFF101010);
  const orv::DesignCanvasPainter painter(0, 0, {}, 37.8);
  QImage target(1100, 460, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    target.fill(0);
    orv::QPainterCanvas canvas(target);
    orv::CanvasRenderStrokes(painter)._drawMachineStroke(canvas, stroke);
    canvas.flush();
    benchmark::DoNotOptimize(target.constBits());
  }
}
BENCHMARK(BM_MachineStroke5000)->Unit(benchmark::kMillisecond);

}  // namespace
