#include "orv_design_core/src/pen_input/quick_shape_hold.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/tests/micros_test_support.h"

namespace orv {
namespace {

// Feeds a quick straight stroke of `length` scene units whose last point comes at t = 0.
QuickShapeHoldTracker trackerOf(double length, double scale = 1.0) {
  QuickShapeHoldTracker t;
  t.muovi(-1000 * kMs, {0, 0}, 1, scale);
  t.muovi(-500 * kMs, {length / 2, 0}, 2, scale);
  t.muovi(0, {length, 0}, 3, scale);
  return t;
}

TEST(QuickShapeHoldTracker, HoldsOnlyBigEnoughStrokes) {
  QuickShapeHoldTracker held = trackerOf(20);
  EXPECT_FALSE(held.tick(1499 * kMs));
  EXPECT_TRUE(held.tick(1500 * kMs));
  EXPECT_TRUE(held.held);
  ASSERT_TRUE(held.anchor);
  EXPECT_EQ(*held.anchor, QPointF(20, 0));
  EXPECT_EQ(held.pointsBeforePause, 3);

  QuickShapeHoldTracker small = trackerOf(17);
  EXPECT_FALSE(small.tick(60000 * kMs));
  // At view scale 2 the thresholds are half as many scene units: 9 for the stroke.
  EXPECT_TRUE(trackerOf(9, 2).tick(1500 * kMs));
  EXPECT_FALSE(trackerOf(8.9, 2).tick(60000 * kMs));
}

TEST(QuickShapeHoldTracker, DriftRestartsTheWindow) {
  for (double scale : {1.0, 2.0}) {
    QuickShapeHoldTracker t = trackerOf(40, scale);
    const double window = 8 / scale;
    t.muovi(100 * kMs, {40 + window, 0}, 4, scale);  // still within the window
    EXPECT_EQ(t.windowStart, 0);
    t.muovi(1000 * kMs, {40 + window + 0.01, 0}, 5, scale);  // past it: restart here
    EXPECT_EQ(t.windowStart, 1000 * kMs);
    EXPECT_EQ(t.pointsBeforePause, 5);
    EXPECT_FALSE(t.tick(2499 * kMs));
    EXPECT_TRUE(t.tick(2500 * kMs));
  }
}

TEST(QuickShapeHoldTracker, MovingAwayCancelsAHold) {
  for (double scale : {1.0, 2.0}) {
    QuickShapeHoldTracker t = trackerOf(40, scale);
    ASSERT_TRUE(t.tick(1500 * kMs));
    t.muovi(1600 * kMs, {40 + 16 / scale, 0}, 4, scale);
    EXPECT_TRUE(t.held) << scale;
    t.muovi(1700 * kMs, {40 + 17 / scale, 0}, 5, scale);
    EXPECT_FALSE(t.held) << scale;
    EXPECT_FALSE(t.anchor);
    EXPECT_FALSE(t.tick(3199 * kMs));
    EXPECT_TRUE(t.tick(3200 * kMs));  // resting again holds again
  }
}

TEST(QuickShapeHoldTracker, IgnoresNonFinitePointsAndResets) {
  QuickShapeHoldTracker t;
  t.muovi(0, {std::numeric_limits<double>::quiet_NaN(), 0}, 1, 1);
  EXPECT_FALSE(t.started);
  t.muovi(0, {0, 0}, 1, std::numeric_limits<double>::infinity());
  EXPECT_EQ(t.viewScale, 1.0);
  t = trackerOf(40);
  t.holdMs = 250;
  ASSERT_TRUE(t.tick(250 * kMs));
  t.reset();
  EXPECT_FALSE(t.held || t.started || t.anchor || t.windowStart);
  EXPECT_EQ(t.pointsBeforePause, 0);
  EXPECT_EQ(t.holdMs, 250);
  EXPECT_FALSE(t.tick(100000 * kMs));
}

}  // namespace
}  // namespace orv
