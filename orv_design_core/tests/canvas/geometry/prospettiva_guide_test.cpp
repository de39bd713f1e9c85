#include "orv_design_core/src/canvas/geometry/prospettiva_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

TEST(ProspettivaGuide, ParallelsCoverTheCanvas) {
  const auto lines = parallele({300, 400}, 0.0, 25);
  ASSERT_EQ(lines.size(), 21u);
  for (const auto& [a, b] : lines) EXPECT_NEAR(len(b - a), 500.0, 1e-9);
  EXPECT_NEAR(lines[10].first.y(), 200.0, 1e-9);
  EXPECT_NEAR(lines[11].first.y() - lines[10].first.y(), 25.0, 1e-9);
  EXPECT_EQ(parallele({300, 400}, 0.7, 25).size(), 21u);
}

TEST(ProspettivaGuide, BadSpacingGivesNoLines) {
  for (double spacing : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(), 1e-12}) {
    EXPECT_TRUE(parallele({300, 400}, 0.0, spacing).empty()) << spacing;
  }
}

TEST(ProspettivaGuide, PencilAndSnap) {
  const auto rays = fascioDelPunto({10, 20}, {100, 50});
  ASSERT_EQ(rays.size(), 24u);
  EXPECT_EQ(rays[0].first, QPointF(10, 20));
  EXPECT_NEAR(rays[0].second.x(), 10 + 450.0, 1e-9);
  EXPECT_NEAR(rays[6].second.y(), 20 + 450.0, 1e-9);
  const QPointF p = sullaGuida({0, 0}, {3, 4}, std::numbers::pi / 4);
  EXPECT_NEAR(p.x(), 3.5, 1e-12);
  EXPECT_NEAR(p.y(), 3.5, 1e-12);
}

}  // namespace
}  // namespace orv
