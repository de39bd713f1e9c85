#include "orv_design_core/src/canvas/layer_raster_baker.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

DrawStrokePtr brushStroke(const QString& brushId = {}, bool insideTheLine = false) {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint({2, 2}), StrokePoint({20, 20})};
  if (!brushId.isEmpty()) s->brushId = brushId;
  s->dentroLaLinea = insideTheLine;
  return s;
}

DrawStrokePtr eraser() {
  DrawStrokePtr s = brushStroke();
  s->isEraser = true;
  return s;
}

// A bitmap holding the layer's first stroke is topped up only by strokes that need nothing
// of the pixels beneath them.
TEST(LayerRasterBaker, OnlyStrokesThatNeedNoInkBeneathThemTopUpABitmap) {
  const QSizeF canvas(40, 40);
  LayerRasterCacheEntry entry;
  entry.bitmap = QImage(40, 40, QImage::Format_ARGB32_Premultiplied);
  entry.cursor = {0, 1, 0};
  entry.scale = 1;
  const struct {
    const char* nome;
    DrawStrokePtr nuovo;
    bool incrementale;
  } casi[] = {
      {"a plain stroke", brushStroke(), true},
      {"a needle stroke", brushStroke(QStringLiteral("pen.tip.rl7")), true},
      {"a bucket fill", brushStroke(QStringLiteral("stamp.secchiello")), false},
      {"a smudge", brushStroke(QStringLiteral("stamp.sfumino")), false},
      {"a stroke inside the line", brushStroke({}, true), false},
      {"an eraser", eraser(), false},
  };
  for (const auto& c : casi) {
    DesignLayer layer;
    layer.strokes = {brushStroke(), c.nuovo};
    EXPECT_EQ(bakeIsIncremental(layer, entry, {0, 2, 0}, 1, QRectF(QPointF(), canvas), canvas, 0),
              c.incrementale)
        << c.nome;
  }
}

// A line baked, then an eraser across it: the next bake, taken as the editor takes it,
// leaves the crossing empty and the rest of the line as it was.
TEST(LayerRasterBaker, TheBakeAfterAnEraserTakesTheErasedInkAway) {
  const QSizeF canvas(40, 40);
  auto layer = std::make_shared<DesignLayer>();
  auto line = std::make_shared<DrawStroke>();
  line->color = 0xFF000000u;
  line->width = 4;
  line->points = {StrokePoint({4, 20}), StrokePoint({36, 20})};
  layer->strokes = {line};
  LayerRasterBakeRequest request;
  request.layer = layer;
  request.canvasSize = canvas;
  request.rect = QRectF(QPointF(), canvas);
  request.counts = {0, 1, 0};
  LayerRasterCacheEntry entry;
  entry.bitmap = bakeLayerRaster(request);
  entry.cursor = request.counts;
  entry.scale = 1;
  ASSERT_GT(qAlpha(entry.bitmap.pixel(20, 20)), 100);

  DrawStrokePtr across = eraser();
  across->width = 6;
  across->points = {StrokePoint({20, 4}), StrokePoint({20, 36})};
  layer->strokes.push_back(across);
  request.counts = {0, 2, 0};
  if (bakeIsIncremental(*layer, entry, request.counts, 1, request.rect, canvas, 0)) request.base = entry;
  const QImage next = bakeLayerRaster(request);
  EXPECT_EQ(qAlpha(next.pixel(20, 20)), 0);
  EXPECT_GT(qAlpha(next.pixel(8, 20)), 100);
}

}  // namespace
}  // namespace orv
