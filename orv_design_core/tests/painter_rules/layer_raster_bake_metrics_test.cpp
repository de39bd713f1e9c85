#include "orv_design_core/src/painter_rules/layer_raster_bake_metrics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using M = LayerRasterBakeMetrics;

TEST(LayerRasterBakeMetrics, BakeScaleTable) {
  const struct {
    double ratio;
    int exportScale;
    double scale;
  } cases[] = {
      {1, 1, 1.75},
      {1.5, 1, 1.75},
      {2, 1, 2},
      {2.5, 1, 2.5},
      {4, 1, 3.25},
      {2, 3, 3.12},
      {0, 1, 1.75},
      {NAN, 1, 1.75},
      {8, 1, 3.25},
      // Export scale 9 counts as 3: 1 x 1.56 is lifted to the floor.
      {1, 9, 1.75},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(M::bakeScale(c.ratio, c.exportScale), c.scale, 1e-9) << c.ratio << " " << c.exportScale;
  }
}

TEST(LayerRasterBakeMetrics, PixelSizeKeepsTheAspectUnderTheSideCap) {
  const struct {
    QSizeF size;
    double s;
    QSize pixels;
  } cases[] = {
      {{8000, 4000}, 1, {6144, 3072}}, {{400, 560}, 1.75, {700, 980}}, {{0.5, 100}, 2, {0, 0}},
      {{NAN, 100}, 2, {0, 0}},         {{100, 100}, NAN, {0, 0}},      {{100, 100}, 0, {0, 0}},
      {{20000, 1}, 1, {6144, 1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(M::pixelSizeForLogical(c.size, c.s), c.pixels) << c.size.width() << "x" << c.size.height();
  }
  EXPECT_DOUBLE_EQ(M::capFactor({8000, 4000}, 1), 6144.0 / 8000);
  EXPECT_DOUBLE_EQ(M::capFactor({400, 560}, 1.75), 1);
}

TEST(LayerRasterBakeMetrics, CapsOnSideAndArea) {
  const struct {
    QSizeF size;
    bool side, area;
  } cases[] = {
      {{7000, 100}, false, true},  {{5000, 4000}, true, false}, {{4096, 4096}, true, true},
      {{6144, 2731}, true, false}, {{NAN, 10}, false, false},   {{0.5, 10}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
    EXPECT_EQ(M::bakeSideWithinCap(c.size, 1), c.side);
    EXPECT_EQ(M::bakeAreaWithinCap(c.size, 1), c.area);
    EXPECT_EQ(M::bakeWithinCap(c.size, 1), c.side && c.area);
  }
}

}  // namespace
}  // namespace orv
