// 10 layers of 500 pen strokes on a 1200 x 900 sheet at scale 2 baked off-screen on the
// engine's private host (one replay blob per layer), beside the CPU painter drawing the
// same layers one by one into images of the same native size. Every iteration checks that
// each layer came out inked on both sides. The ratio (CPU painter over bake, so above 1
// means the bake is faster) prints last; the aim is 1 or more. Run under a display
// (xvfb-run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/bench_work_check.h"
#include "bench/gpu_bench_context.h"
#include "bench/wavy_stroke.h"
#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

using namespace orv;

constexpr int kLayers = 10;
constexpr int kStrokes = 500;
const QSizeF kSheet(1200, 900);
constexpr double kScale = 2;

std::vector<DesignLayerPtr> layers() {
  std::vector<DesignLayerPtr> out;
  for (int l = 0; l < kLayers; ++l) {
    auto layer = std::make_shared<DesignLayer>();
    layer->id = QStringLiteral("L%1").arg(l);
    for (int s = 0; s < kStrokes; ++s) {
      DrawStrokePtr stroke = bench::wavyStroke(l * kStrokes + s, kSheet.width() - 150, kSheet.height() - 10);
      stroke->smoothness = 0;
      layer->strokes.push_back(std::move(stroke));
    }
    out.push_back(layer);
  }
  return out;
}

bool inked(const QImage& img) {
  for (int y = 0; y < img.height(); y += 7) {
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); x += 3)
      if (qAlpha(row[x]) > 0) return true;
  }
  return false;
}

// The CPU painter's image of each layer alone, at the bake's native size.
std::vector<QImage> paintedOnTheCpu(const std::vector<DesignLayerPtr>& all) {
  std::vector<QImage> out;
  DesignCanvasPainterInputs in;
  in.skipBackgroundFill = true;
  for (const DesignLayerPtr& layer : all) {
    QImage img((kSheet * kScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainterCanvas canvas(img);
    canvas.scale(kScale, kScale);
    DesignCanvasPainter(0, 0, {layer}, 37.8, in).paint(canvas, kSheet);
    canvas.flush();
    out.push_back(std::move(img));
  }
  return out;
}

double secondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Bake10LayersOf500Strokes(benchmark::State& state) {
  if (!bench::contestoPerBenchmark()) {
    state.SkipWithError("no OpenGL 3.3");
    return;
  }
  metal::MetalCanvasController::usaNativoInterno(std::make_shared<ui::NativoMotoreUnico>());
  const std::vector<DesignLayerPtr> all = layers();
  double bake = 0;
  double cpu = 0;
  for (auto _ : state) {
    std::optional<ui::InchiostroCotto> baked;
    const double b = bench::glSecondsOf([&] {
      auto task = ui::cuociInchiostroColMotoreUnico(kSheet, all, {}, 0, kScale);
      baked = QCoro::waitFor(std::move(task));
    });
    bool done = baked && baked->cache.size() == kLayers;
    for (const DesignLayerPtr& l : all) done = done && inked(baked->cache.value(l->id));
    if (!bench::didWork(state, done, "the bake left a layer without ink")) break;
    std::vector<QImage> painted;
    const double c = secondsOf([&] { painted = paintedOnTheCpu(all); });
    bool drawn = painted.size() == kLayers;
    for (const QImage& img : painted) drawn = drawn && inked(img);
    if (!bench::didWork(state, drawn, "the CPU painter left a layer without ink")) break;
    state.SetIterationTime(b);
    bake += b;
    cpu += c;
  }
  metal::MetalCanvasController::usaNativoInterno(nullptr);
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["bake_ms"] = bake / n * 1e3;
  state.counters["peer_cpu_painter_ms"] = cpu / n * 1e3;
  state.counters["ratio"] = bake > 0 ? cpu / bake : 0;
}
BENCHMARK(BM_Bake10LayersOf500Strokes)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
