#include "orv_design_core/src/painter_rules/canvas_wet_mix_sampler.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/painter_rules/wet_stroke_flow_buffer.h"

namespace orv {
namespace {

// A 3 × 2 snapshot whose pixel (x, y) has red 10 × (x + 1) and green 100 × y.
CanvasWetMixSampler snapshot(double scale = 1) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      px.insert(px.end(), {std::uint8_t(10 * (x + 1)), std::uint8_t(100 * y), 0, 255});
  }
  return CanvasWetMixSampler(3, 2, px, scale);
}

TEST(CanvasWetMixSampler, PositionsOffTheSnapshotTakeTheNearestEdge) {
  const auto s = snapshot();
  EXPECT_EQ(s.sampleStraight({-5, -5}), QColor(10, 0, 0, 255));
  EXPECT_EQ(s.sampleStraight({3 + 10, 0}), QColor(30, 0, 0, 255));
  EXPECT_EQ(s.sampleStraight({1.9, 1.2}), QColor(20, 100, 0, 255));
}

TEST(CanvasWetMixSampler, ScalesCanvasPositionsIntoSnapshotPixels) {
  // Drawn at 2 pixels per unit: canvas x 1.2 is snapshot pixel 2, canvas y 0.6 is row 1.
  const auto s = snapshot(2);
  EXPECT_EQ(s.sampleStraight({1.2, 0.6}), QColor(30, 100, 0, 255));
  EXPECT_EQ(s.sampleStraight({0.4, 0.4}), QColor(10, 0, 0, 255));
}

TEST(CanvasWetMixSampler, FromImageReadsPremultipliedBytes) {
  QImage img(2, 1, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  img.setPixel(1, 0, qRgba(200, 100, 0, 128));
  const auto s = CanvasWetMixSampler::fromImage(img, 1);
  EXPECT_EQ(s->sampleStraight({0, 0}), QColor(0, 0, 0, 0));
  const QColor c = s->sampleStraight({1, 0});
  EXPECT_EQ(c.alpha(), 128);
  EXPECT_NEAR(c.red(), 100, 1);
  EXPECT_THROW(CanvasWetMixSampler::fromImage(QImage()), std::runtime_error);
  EXPECT_THROW(CanvasWetMixSampler(2, 2, std::vector<std::uint8_t>(15)), std::invalid_argument);
}

TEST(WetStrokeFlowBuffer, KeepsTheNewest128OpaqueEntries) {
  WetStrokeFlowBuffer b;
  b.record({0, 0}, QColor(1, 2, 3, 3));
  EXPECT_TRUE(b.entries().empty());
  for (int i = 0; i < 129; ++i) b.record({double(i), 0}, QColor(10, 20, 30, 100));
  ASSERT_EQ(b.entries().size(), 128u);
  EXPECT_EQ(b.entries().front().position, QPointF(1, 0));
  EXPECT_EQ(b.entries().back().position, QPointF(128, 0));
  EXPECT_EQ(b.entries().back().color.alpha(), 255);
  b.clear();
  EXPECT_FALSE(b.sampleNear({0, 0}));
}

TEST(WetStrokeFlowBuffer, WeightFallsWithTheSquaredDistance) {
  WetStrokeFlowBuffer b;
  b.record({0, 0}, QColor(200, 100, 50));
  EXPECT_FALSE(b.sampleNear({32, 0}));
  EXPECT_EQ(b.sampleNear({31, 0}), QColor(200, 100, 50));
  EXPECT_FALSE(b.sampleNear({33, 0}));
  b.record({0, 16}, QColor(0, 0, 0));
  // At (0, 0): weights 1 and 1 - 256/1024 = 0.75.
  EXPECT_EQ(b.sampleNear({0, 0}), QColor(114, 57, 29));
}

}  // namespace
}  // namespace orv
