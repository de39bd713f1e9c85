#include "platform/src/animation_controller.h"

#include <gtest/gtest.h>

#include "platform/tests/micros_test_support.h"

namespace orv {
namespace {

TEST(AnimationController, StartsAtZeroAndIdle) {
  ManualTimerService timers;
  AnimationController c(timers, 800 * kMs);
  EXPECT_EQ(c.value(), 0.0);
  EXPECT_FALSE(c.isAnimating());
  EXPECT_EQ(c.durationMicros(), 800 * kMs);
  EXPECT_EQ(timers.pendingCount(), 0);
}

TEST(AnimationController, ForwardRunsToOneThenStops) {
  ManualTimerService timers;
  AnimationController c(timers, 800 * kMs);
  int ticks = 0;
  c.addListener([&] { ++ticks; });
  c.forward();
  EXPECT_TRUE(c.isAnimating());
  timers.advance(400 * kMs);
  EXPECT_NEAR(c.value(), 0.5, 0.03);
  timers.advance(500 * kMs);
  EXPECT_EQ(c.value(), 1.0);
  EXPECT_FALSE(c.isAnimating());
  EXPECT_GT(ticks, 10);
  const int after = ticks;
  timers.advance(500 * kMs);
  EXPECT_EQ(ticks, after);
}

TEST(AnimationController, ReverseRunsDownFromWhereItStandsThenStops) {
  ManualTimerService timers;
  AnimationController c(timers, 800 * kMs);
  c.reverse();
  EXPECT_FALSE(c.isAnimating()) << "nothing to run down from 0";
  c.forward();
  timers.advance(400 * kMs);
  // Turned back half way, it takes half the time to get down again.
  c.reverse();
  timers.advance(200 * kMs);
  EXPECT_NEAR(c.value(), 0.25, 0.03);
  timers.advance(300 * kMs);
  EXPECT_EQ(c.value(), 0.0);
  EXPECT_FALSE(c.isAnimating());
  c.setValue(1.5);
  EXPECT_EQ(c.value(), 1.0);
  EXPECT_FALSE(c.isAnimating());
}

TEST(AnimationController, RepeatWithReverseGoesBackAndForth) {
  ManualTimerService timers;
  AnimationController c(timers, 800 * kMs);
  c.repeat(true);
  struct Point {
    std::int64_t atMs;
    double value;
  };
  std::int64_t now = 0;
  for (const Point p :
       {Point{200, 0.25}, Point{800, 1.0}, Point{1200, 0.5}, Point{1600, 0.0}, Point{2000, 0.5}}) {
    timers.advance((p.atMs - now) * kMs);
    now = p.atMs;
    EXPECT_NEAR(c.value(), p.value, 0.03) << p.atMs;
  }
  EXPECT_TRUE(c.isAnimating());
}

TEST(AnimationController, RepeatWithoutReverseStartsOver) {
  ManualTimerService timers;
  AnimationController c(timers, 800 * kMs);
  c.repeat(false);
  timers.advance(1000 * kMs);
  EXPECT_NEAR(c.value(), 0.25, 0.03);
}

TEST(AnimationController, StopKeepsTheValueAndResetGoesBackToZero) {
  ManualTimerService timers;
  AnimationController c(timers, 800 * kMs);
  c.repeat(true);
  timers.advance(400 * kMs);
  c.stop();
  const double held = c.value();
  timers.advance(400 * kMs);
  EXPECT_EQ(c.value(), held);
  EXPECT_EQ(timers.pendingCount(), 0);
  // A restart goes on from where it stopped.
  c.forward();
  timers.advance(200 * kMs);
  EXPECT_NEAR(c.value(), held + 0.25, 0.03);
  c.reset();
  EXPECT_EQ(c.value(), 0.0);
  EXPECT_FALSE(c.isAnimating());
}

TEST(AnimationController, DisposedNeverStartsAgain) {
  ManualTimerService timers;
  AnimationController c(timers, 800 * kMs);
  int ticks = 0;
  c.addListener([&] { ++ticks; });
  c.repeat(true);
  c.dispose();
  EXPECT_FALSE(c.isAnimating());
  c.forward();
  timers.advance(1000 * kMs);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(c.value(), 0.0);
}

TEST(AnimationController, ZeroDurationForwardJumpsToOne) {
  ManualTimerService timers;
  AnimationController c(timers, 0);
  c.forward();
  EXPECT_EQ(c.value(), 1.0);
  EXPECT_FALSE(c.isAnimating());
  c.repeat(true);
  EXPECT_FALSE(c.isAnimating());
}

TEST(AnimationController, DestroyedWhileRunningNeverTicks) {
  ManualTimerService timers;
  {
    AnimationController c(timers, 800 * kMs);
    c.repeat(true);
  }
  timers.advance(1000 * kMs);
  EXPECT_EQ(timers.pendingCount(), 0);
}

}  // namespace
}  // namespace orv
