#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/turned_view_matrix.h"

#include <cmath>

namespace orv::ui {
namespace {

TEST(CanvasPointerMath, PenLike) {
  PointerEvent e;
  e.kind = PointerDeviceKind::stylus;
  EXPECT_TRUE(canvasPointerIsPenLike(e));
  e.kind = PointerDeviceKind::invertedStylus;
  EXPECT_TRUE(canvasPointerIsPenLike(e));
  e.kind = PointerDeviceKind::touch;
  for (double p : {0.0, 0.03, 0.97, 1.0}) {
    e.pressure = p;
    EXPECT_FALSE(canvasPointerIsPenLike(e)) << p;
  }
  e.pressure = 0.5;
  EXPECT_TRUE(canvasPointerIsPenLike(e));
}

TEST(CanvasPointerMath, ClusterMovedCanvas) {
  EXPECT_FALSE(canvasPointerClusterMovedCanvas(std::nullopt, identityViewMatrix()));
  const auto start = std::optional<ViewMatrix>(identityViewMatrix());
  EXPECT_FALSE(canvasPointerClusterMovedCanvas(start, turnedViewMatrix(1, 0, 6, -6)));
  EXPECT_TRUE(canvasPointerClusterMovedCanvas(start, turnedViewMatrix(1, 0, 6.01, 0)));
  EXPECT_FALSE(canvasPointerClusterMovedCanvas(start, turnedViewMatrix(1.01, 0, 0, 0)));
  EXPECT_TRUE(canvasPointerClusterMovedCanvas(start, turnedViewMatrix(1.02, 0, 0, 0)));
  EXPECT_FALSE(canvasPointerClusterMovedCanvas(start, turnedViewMatrix(1, 0.005, 0, 0)));
  EXPECT_TRUE(canvasPointerClusterMovedCanvas(start, turnedViewMatrix(1, 0.02, 0, 0)));
  // Across the ±π seam the turn is the short way round.
  EXPECT_FALSE(
      canvasPointerClusterMovedCanvas(turnedViewMatrix(1, 3.14, 0, 0), turnedViewMatrix(1, -3.14, 0, 0)));
}

TEST(CanvasPointerMath, InterpolatePenSegment) {
  auto one = canvasPointerInterpolatePenSegment({0, 0}, {1, 0}, 0, 1, 0.2, 0.8, 2.0, 0, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].pos, QPointF(1, 0));
  EXPECT_EQ(one[0].pressure, 0.8);
  EXPECT_EQ(canvasPointerInterpolatePenSegment({0, 0}, {100, 0}, 0, 0, 0, 0, 0.0, 0, 0).size(), 1u);
  EXPECT_EQ(canvasPointerInterpolatePenSegment({0, 0}, {100, 0}, 0, 0, 0, 0, -1.0, 0, 0).size(), 1u);

  auto three = canvasPointerInterpolatePenSegment({0, 0}, {3, 0}, 0, 3, 0, 0.9, 1.0, 0, 0.3);
  ASSERT_EQ(three.size(), 4u);
  EXPECT_DOUBLE_EQ(three[0].pos.x(), 0.75);
  EXPECT_DOUBLE_EQ(three[0].azimuth, 0.75);
  EXPECT_DOUBLE_EQ(three[1].pressure, 0.45);
  EXPECT_DOUBLE_EQ(three[2].tilt, 0.225);
  EXPECT_EQ(three[3].pos, QPointF(3, 0));

  auto longOne = canvasPointerInterpolatePenSegment({0, 0}, {1e6, 0}, 0, 0, 0, 0, 0.5, 0, 0);
  EXPECT_EQ(longOne.size(), 25u);
  EXPECT_EQ(longOne.back().pos, QPointF(1e6, 0));
  EXPECT_GT(longOne.front().pos.x(), 0.0);
}

}  // namespace
}  // namespace orv::ui
