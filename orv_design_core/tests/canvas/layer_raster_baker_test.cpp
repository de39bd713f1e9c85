#include "orv_design_core/src/canvas/layer_raster_baker.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/tests/canvas/canvas_test_support.h"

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

// A layer faded, blended or in a faded group, with an eraser among its strokes (so it is
// drawn in a layer of its own): its bitmap is the plain layer's, and drawn from it the layer
// shows what its strokes show.
TEST(LayerRasterBaker, ABitmapHoldsTheInkAtFullStrengthWhateverTheLayersOpacityBlendOrGroup) {
  struct Case {
    const char* name;
    std::function<void(DesignLayer&)> set;
  };
  const Case cases[] = {
      {"half opacity", [](DesignLayer& l) { l.opacity = 0.5; }},
      {"multiply", [](DesignLayer& l) { l.blendMode = ImageBlendMode::multiply; }},
      {"in a group at 0.6",
       [](DesignLayer& l) {
         l.groupId = QStringLiteral("g");
         l.opacitaGruppo = 0.6;
       }},
  };
  const QSizeF sheet(60, 60);
  for (const Case& c : cases) {
    auto layer = std::make_shared<DesignLayer>();
    for (int i = 0; i < 4; ++i) {
      DrawStrokePtr s = brushStroke();
      s->color = 0xFF2040C0u;
      s->width = 8;
      s->points = {StrokePoint({8.0 + i * 12, 6}), StrokePoint({14.0 + i * 10, 54})};
      layer->strokes.push_back(s);
    }
    DrawStrokePtr across = eraser();
    across->width = 6;
    across->points = {StrokePoint({4, 30}), StrokePoint({56, 34})};
    layer->strokes.push_back(across);
    const QImage plain = bakeLayerRaster({layer, sheet, QRectF(QPointF(), sheet), 1, 40, {0, 5, 0}});
    c.set(*layer);
    const QImage bitmap = bakeLayerRaster({layer, sheet, QRectF(QPointF(), sheet), 1, 40, {0, 5, 0}});
    const auto paint = [&](bool cached) {
      DesignCanvasPainterInputs in;
      if (cached) withBakedBitmap(in, *layer, bitmap, 5);
      QImage out(sheet.toSize(), QImage::Format_ARGB32_Premultiplied);
      QPainterCanvas canvas(out);
      DesignCanvasPainter(-1, 0xFFFFFFFF, {layer}, 40, in).paint(canvas, sheet);
      canvas.flush();
      return out;
    };
    const QImage fromStrokes = paint(false), fromBitmap = paint(true);
    int differing = 0;
    for (int y = 0; y < fromBitmap.height(); ++y)
      for (int x = 0; x < fromBitmap.width(); ++x)
        differing += fromBitmap.pixel(x, y) != fromStrokes.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.name;
    EXPECT_EQ(bitmap, plain) << c.name;
  }
}

}  // namespace
}  // namespace orv
