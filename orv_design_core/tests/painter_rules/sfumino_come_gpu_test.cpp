#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(SfuminoComeGpu, EarlierStampsAndPressure) {
  EXPECT_EQ(precedentiSfumino(0), (std::array<int, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(precedentiSfumino(3), (std::array<int, 5>{2, 1, 0, 0, 0}));
  EXPECT_EQ(precedentiSfumino(5), (std::array<int, 5>{4, 3, 1, 0, 0}));
  EXPECT_EQ(precedentiSfumino(20), (std::array<int, 5>{19, 18, 16, 12, 4}));
  EXPECT_DOUBLE_EQ(pressioneSfuminoDalPunto(0), 0.85);
  EXPECT_DOUBLE_EQ(pressioneSfuminoDalPunto(0.1), 0.2);
  EXPECT_DOUBLE_EQ(pressioneSfuminoDalPunto(0.6), 0.6);
  EXPECT_DOUBLE_EQ(pressioneSfuminoDalPunto(3), 1);
  DrawStroke s;
  EXPECT_FALSE(isSfuminoStroke(s));
  s.brushId = QStringLiteral("stamp.sfumino");
  EXPECT_TRUE(isSfuminoStroke(s));
  s.brushId = QStringLiteral("stamp.sfumino2");
  EXPECT_FALSE(isSfuminoStroke(s));
}

}  // namespace
}  // namespace orv
