// The layer raster cache: a zoomed, panned view of a 20-layer A4 sheet at 300 dpi painted
// by the document painter from its baked bitmaps, beside a plain blit of the same bitmaps;
// and the incremental bake of one new stroke beside the full bake of its layer. Each
// benchmark times both sides in every iteration and prints their ratio last.

#include <benchmark/benchmark.h>

#include <QPainter>
#include <chrono>
#include <cmath>
#include <map>

#include "bench/wavy_stroke.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/layer_raster_baker.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace {

constexpr QSizeF kSheet(2480, 3508);
constexpr double kZoom = 2.5;
constexpr QPointF kPan(-1800, -2600);

double millisecondsOf(const auto& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

using orv::bench::wavyStroke;

void BM_ZoomedViewFromRasterCacheVsBlit(benchmark::State& state) {
  std::vector<orv::DesignLayerPtr> layers;
  auto cache = std::make_shared<std::map<QString, QImage>>();
  auto cursors = std::make_shared<std::map<QString, orv::LayerRasterBakeCursor>>();
  QImage baked(kSheet.toSize(), QImage::Format_ARGB32_Premultiplied);
  baked.fill(0x20102030);
  for (int l = 0; l < 20; ++l) {
    auto layer = std::make_shared<orv::DesignLayer>();
    for (int s = 0; s < 50; ++s)
      layer->strokes.push_back(wavyStroke(l * 50 + s, kSheet.width(), kSheet.height()));
    (*cache)[layer->id] = baked;
    (*cursors)[layer->id] = orv::LayerRasterBakeCursor{0, 50, 0};
    layers.push_back(layer);
  }
  orv::DesignCanvasPainterInputs inputs;
  inputs.flatStampLayerPaint = true;
  inputs.layerRasterCache = cache;
  inputs.layerRasterBakeCursor = cursors;
  const orv::DesignCanvasPainter painter(0, 0xFFFFFFFF, layers, 118.0, inputs);
  QImage screen(1280, 720, QImage::Format_ARGB32_Premultiplied);
  QImage peer(1280, 720, QImage::Format_ARGB32_Premultiplied);
  double cachedTotal = 0, blitTotal = 0;
  for (auto _ : state) {
    const double cached = millisecondsOf([&] {
      // Cleared like the peer's frame, so every pass shows only what that pass painted.
      screen.fill(Qt::transparent);
      orv::QPainterCanvas canvas(screen);
      canvas.translate(kPan.x(), kPan.y());
      canvas.scale(kZoom, kZoom);
      painter.paint(canvas, kSheet);
      canvas.flush();
    });
    const double blit = millisecondsOf([&] {
      peer.fill(Qt::white);
      QPainter p(&peer);
      p.translate(kPan);
      p.scale(kZoom, kZoom);
      for (const auto& [id, image] : *cache) p.drawImage(QPointF(), image);
    });
    // Bare paper on either side means the layers' bitmaps were not drawn.
    const QRgb shown = screen.pixel(640, 360);
    if (qAlpha(shown) == 0 || shown == 0xFFFFFFFFu || peer.pixel(640, 360) == 0xFFFFFFFFu) {
      state.SkipWithError("a side drew no layer");
      return;
    }
    state.SetIterationTime(cached / 1000);
    cachedTotal += cached;
    blitTotal += blit;
  }
  state.counters["cached_ms"] = cachedTotal / state.iterations();
  state.counters["blit_ms"] = blitTotal / state.iterations();
  state.counters["zz_cached_over_blit"] = blitTotal > 0 ? cachedTotal / blitTotal : 0;
}
BENCHMARK(BM_ZoomedViewFromRasterCacheVsBlit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_IncrementalBakeOfOneStrokeVsFullBake(benchmark::State& state) {
  const QSizeF canvas(1000, 1414);
  auto layer = std::make_shared<orv::DesignLayer>();
  for (int s = 0; s < 500; ++s) layer->strokes.push_back(wavyStroke(s, canvas.width(), canvas.height()));
  orv::LayerRasterBakeRequest full{layer, canvas, QRectF(QPointF(), canvas), 1.75, 40, {0, 500, 0}};
  const QImage before = orv::bakeLayerRaster(full);
  auto fresh = wavyStroke(12345, canvas.width(), canvas.height());
  layer->strokes.push_back(fresh);
  full.counts = {0, 501, 0};
  orv::LayerRasterBakeRequest incremental = full;
  incremental.base = orv::LayerRasterCacheEntry{before, {0, 500, 0}, 1.75, std::nullopt, 0};
  double incrementalTotal = 0, fullTotal = 0;
  for (auto _ : state) {
    QImage top, whole;
    const double inc = millisecondsOf([&] { top = orv::bakeLayerRaster(incremental); });
    const double all = millisecondsOf([&] { whole = orv::bakeLayerRaster(full); });
    const QPoint at((fresh->points[5].position() * 1.75).toPoint());
    if (top.isNull() || whole.isNull() || qAlpha(top.pixel(at)) == 0 || qAlpha(whole.pixel(at)) == 0) {
      state.SkipWithError("a bake missed the new stroke");
      return;
    }
    state.SetIterationTime(inc / 1000);
    incrementalTotal += inc;
    fullTotal += all;
  }
  state.counters["incremental_ms"] = incrementalTotal / state.iterations();
  state.counters["full_ms"] = fullTotal / state.iterations();
  state.counters["zz_incremental_over_full"] = fullTotal > 0 ? incrementalTotal / fullTotal : 0;
}
BENCHMARK(BM_IncrementalBakeOfOneStrokeVsFullBake)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

}  // namespace
