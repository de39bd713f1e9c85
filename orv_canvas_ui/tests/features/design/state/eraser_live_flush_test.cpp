#include "orv_canvas_ui/src/features/design/state/eraser_live_flush.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(EraserLiveFlush, AtMostOneFlushEvery36Ms) {
  ManualTimerService timers(1'000'000);
  int flushes = 0;
  EraserLiveFlush live(timers, [&] { ++flushes; });
  live.schedule();
  EXPECT_EQ(flushes, 1) << "the first request runs at once";
  timers.advance(10'000);
  live.schedule();
  live.schedule();
  EXPECT_EQ(flushes, 1);
  EXPECT_TRUE(live.waiting());
  timers.advance(25'999);
  EXPECT_EQ(flushes, 1);
  timers.advance(1);
  EXPECT_EQ(flushes, 2) << "early requests make one flush when the pause ends";
  timers.advance(36'000);
  live.schedule();
  EXPECT_EQ(flushes, 3) << "after a full pause a request runs at once";
}

TEST(EraserLiveFlush, CancelDropsTheWaitingFlushAndTheLastTime) {
  ManualTimerService timers(1'000'000);
  int flushes = 0;
  EraserLiveFlush live(timers, [&] { ++flushes; });
  live.schedule();
  timers.advance(5'000);
  live.schedule();
  live.cancel();
  timers.advance(100'000);
  EXPECT_EQ(flushes, 1);
  live.schedule();
  EXPECT_EQ(flushes, 2);
  live.cancel();
  live.schedule();
  EXPECT_EQ(flushes, 3) << "no last flush after cancel";
}

}  // namespace
}  // namespace orv::ui
