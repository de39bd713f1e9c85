#include "orv_design_core/src/canvas/stamp_rules.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(EraserRules, ClampRadiusStrengthAndPressure) {
  DrawStroke s;
  s.width = 300;
  EXPECT_DOUBLE_EQ(eraserRadius(s), 240);
  s.width = 0.2;
  EXPECT_DOUBLE_EQ(eraserRadius(s), 0.5);
  s.width = 10;
  s.widthScale = 1.5;
  EXPECT_DOUBLE_EQ(eraserRadius(s), 15);
  s.opacityScale = 0;
  EXPECT_DOUBLE_EQ(eraserStrength(s), 0.02);
  s.opacityScale = 0.4;
  EXPECT_DOUBLE_EQ(eraserStrength(s), 0.4);

  EXPECT_DOUBLE_EQ(eraserPressureScale(s, 0), 1);
  s.pressureWidth = true;
  EXPECT_DOUBLE_EQ(eraserPressureScale(s, 0), 0.55);
  EXPECT_DOUBLE_EQ(eraserPressureScale(s, 3), 1);
}

}  // namespace
}  // namespace orv
