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
  };
  for (const auto& c : casi) {
    DesignLayer layer;
    layer.strokes = {brushStroke(), c.nuovo};
    EXPECT_EQ(bakeIsIncremental(layer, entry, {0, 2, 0}, 1, QRectF(QPointF(), canvas), canvas, 0),
              c.incrementale)
        << c.nome;
  }
}

}  // namespace
}  // namespace orv
