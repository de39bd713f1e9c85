#include "orv_design_core/src/painter_rules/layer_raster_bake_guard.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/painter_rules/layer_raster_bake.h"

namespace orv {
namespace {

QImage clearImage(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

DesignLayer layerWithBrush(std::optional<QString> brush) {
  DesignLayer layer;
  auto stroke = std::make_shared<DrawStroke>();
  stroke->brushId = std::move(brush);
  layer.strokes.push_back(stroke);
  return layer;
}

TEST(LayerRasterBakeGuard, StrideSharesNoFactorWithTheWidth) {
  const struct {
    std::int64_t w, h, stride;
  } cases[] = {
      {1024, 1024, 1},  // exactly 2^20
      {4096, 1024, 3},  // k = 4 shares a factor with 4096
      {3000, 1000, 1},  // k = 2 divides 3000
      {4097, 1024, 4},  // k = 4 is coprime with an odd width
      {1 << 22, 1, 1},  // one row: c = min(h, k) = 1
      {0, 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayerRasterBakeGuard::strideForPixels(c.w * c.h, c.w, c.h), c.stride) << c.w << "x" << c.h;
  }
}

TEST(LayerRasterBakeGuard, StampInkLayersCommitOnlyWithVisibleInk) {
  const struct {
    const char* name;
    DesignLayer layer;
    int alpha;  // of the one ink pixel, -1 for none
    bool commits;
  } cases[] = {
      {"vector only, empty bake", layerWithBrush(QStringLiteral("ink.round")), -1, true},
      {"no brush id, empty bake", layerWithBrush(std::nullopt), -1, true},
      {"needle, empty bake", layerWithBrush(QStringLiteral("needle.rl3")), -1, false},
      {"stamp, alpha 9", layerWithBrush(QStringLiteral("pen.tip.soft")), 9, false},
      {"stamp, alpha 10", layerWithBrush(QStringLiteral("pen.tip.soft")), 10, true},
      {"blowout, alpha 255", layerWithBrush(QStringLiteral("blowout.x")), 255, true},
      {"prefix in the middle", layerWithBrush(QStringLiteral("my.tattoo.x")), -1, true},
  };
  for (const auto& c : cases) {
    QImage image = clearImage(40, 30);
    if (c.alpha >= 0) image.setPixel(17, 23, qRgba(0, 0, 0, c.alpha));
    EXPECT_EQ(LayerRasterBakeGuard::shouldCommitBake(image, c.layer), c.commits) << c.name;
  }
  DesignLayer machine;
  machine.machineStrokes.push_back(std::make_shared<MachineStroke>(std::vector<MachineDot>{}, 0xFF000000u));
  EXPECT_TRUE(LayerRasterBakeGuard::layerHasStampInk(machine));
  EXPECT_FALSE(LayerRasterBakeGuard::shouldCommitBake(clearImage(8, 8), machine));
  EXPECT_FALSE(LayerRasterBakeGuard::shouldCommitBake(QImage(), machine));
}

TEST(LayerRasterBakeGuard, ALargeBakeIsSampledOnTheStride) {
  // 4096 x 1024 samples every third pixel: index 3 is sampled, index 4 is not.
  QImage image = clearImage(4096, 1024);
  image.setPixel(4, 0, qRgba(0, 0, 0, 255));
  EXPECT_FALSE(LayerRasterBakeGuard::_imageHasVisibleInk(image));
  image.setPixel(3, 0, qRgba(0, 0, 0, 255));
  EXPECT_TRUE(LayerRasterBakeGuard::_imageHasVisibleInk(image));
}

TEST(BakedTextsFingerprint, FollowsTheBakedTextsOnly) {
  auto a = std::make_shared<TextElement>();
  a->text = QStringLiteral("ciao");
  a->linePoints = {QPointF(1, 2), QPointF(3, 4)};
  auto b = std::make_shared<TextElement>();
  b->text = QStringLiteral("mondo");
  const std::vector<TextElementPtr> texts{a, b};
  const std::int32_t both = bakedTextsFingerprint(texts, 2);
  EXPECT_GE(both, 0);
  EXPECT_LT(both, 1 << 29);
  EXPECT_EQ(bakedTextsFingerprint(texts, 9), both);  // a count beyond the list takes it whole
  EXPECT_EQ(bakedTextsFingerprint(texts, 0), bakedTextsFingerprint({}, 0));
  EXPECT_NE(bakedTextsFingerprint(texts, 1), both);
  const std::int32_t first = bakedTextsFingerprint(texts, 1);
  b->text = QStringLiteral("altro");  // beyond the count
  EXPECT_EQ(bakedTextsFingerprint(texts, 1), first);
  a->linePoints[1] = QPointF(3, 5);
  EXPECT_NE(bakedTextsFingerprint(texts, 1), first);
}

}  // namespace
}  // namespace orv
