#include "orv_design_core/src/canvas/wet_mix_layer_snapshot.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

DesignLayerPtr layerWithDot(QPointF at, double width, quint32 color) {
  auto layer = std::make_shared<DesignLayer>();
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint(at)};
  s->width = width;
  s->color = color;
  layer->strokes.push_back(s);
  return layer;
}

TEST(WetMixLayerSnapshot, EmptyLayersGiveNoSampler) {
  EXPECT_FALSE(WetMixLayerSnapshot::build({100, 100}, std::make_shared<DesignLayer>(), std::nullopt, 2, 40));
  EXPECT_FALSE(WetMixLayerSnapshot::build({100, 100}, nullptr, std::nullopt, 2, 40));
}

TEST(WetMixLayerSnapshot, PicksTheColourUnderACanvasPositionAtTheRasterScale) {
  const auto sampler =
      WetMixLayerSnapshot::build({100, 80}, layerWithDot({70, 60}, 10, 0xFFFF0000), std::nullopt, 2, 40);
  ASSERT_TRUE(sampler);
  EXPECT_EQ(sampler->width(), 200);
  EXPECT_EQ(sampler->height(), 160);
  // Canvas (70, 60) is snapshot pixel (140, 120): under the dot, not where the unscaled
  // coordinates would land.
  EXPECT_EQ(sampler->sampleStraight({70, 60}), QColor(255, 0, 0, 255));
  EXPECT_EQ(sampler->sampleStraight({35, 30}).alpha(), 0);
}

TEST(WetMixLayerSnapshot, ALayerWithOnlyAnImageStillGivesASampler) {
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0, 0, 255));
  const auto sampler = WetMixLayerSnapshot::build({10, 10}, std::make_shared<DesignLayer>(), image, 1.75, 40);
  ASSERT_TRUE(sampler);
  EXPECT_EQ(sampler->width(), 18);
  EXPECT_EQ(sampler->sampleStraight({1, 1}), QColor(0, 0, 255, 255));
  EXPECT_EQ(sampler->sampleStraight({5, 5}).alpha(), 0);
}

}  // namespace
}  // namespace orv
