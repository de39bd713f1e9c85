#include "platform/src/base/timer_service.h"

#include <gtest/gtest.h>

#include <QTest>
#include <optional>
#include <string>
#include <vector>

#include "platform/tests/micros_test_support.h"

namespace orv {
namespace {

constexpr std::int64_t kStart = 1'700'000'000'000'000;

TEST(ManualTimerService, OneShotFiresAtItsDueTimeAndSeesThatTime) {
  ManualTimerService timers(kStart);
  std::vector<std::int64_t> firedAt;
  TimerHandle h = timers.oneShot(250 * kMs, [&] { firedAt.push_back(timers.nowMicros()); });
  timers.advance(249 * kMs);
  EXPECT_TRUE(firedAt.empty());
  EXPECT_TRUE(h.isActive());
  timers.advance(10 * kMs);
  ASSERT_EQ(firedAt.size(), 1u);
  EXPECT_EQ(firedAt[0], kStart + 250 * kMs);
  EXPECT_EQ(timers.nowMicros(), kStart + 259 * kMs);
  EXPECT_FALSE(h.isActive());
  timers.advance(1000 * kMs);
  EXPECT_EQ(firedAt.size(), 1u);
}

TEST(ManualTimerService, FiresInTimeOrderWithTiesInArmingOrder) {
  ManualTimerService timers;
  std::string order;
  TimerHandle c = timers.oneShot(30, [&] { order += 'c'; });
  TimerHandle a = timers.oneShot(10, [&] { order += 'a'; });
  TimerHandle b1 = timers.oneShot(20, [&] { order += '1'; });
  TimerHandle b2 = timers.oneShot(20, [&] { order += '2'; });
  timers.advance(100);
  EXPECT_EQ(order, "a12c");
}

TEST(ManualTimerService, TimersArmedByCallbacksFireInTheSameAdvanceWhenDue) {
  ManualTimerService timers;
  std::vector<std::int64_t> firedAt;
  TimerHandle inner;
  TimerHandle later = timers.oneShot(50, [&] { firedAt.push_back(-timers.nowMicros()); });
  TimerHandle outer = timers.oneShot(10, [&] {
    firedAt.push_back(timers.nowMicros());
    // Due at 30, before the already armed timer at 50.
    inner = timers.oneShot(20, [&] { firedAt.push_back(timers.nowMicros()); });
  });
  timers.advance(100);
  EXPECT_EQ(firedAt, (std::vector<std::int64_t>{10, 30, -50}));
}

TEST(ManualTimerService, CallbackArmedPastTheEndWaitsForTheNextAdvance) {
  ManualTimerService timers;
  int fired = 0;
  TimerHandle inner;
  TimerHandle outer = timers.oneShot(90, [&] { inner = timers.oneShot(20, [&] { ++fired; }); });
  timers.advance(100);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(timers.pendingCount(), 1);
  timers.advance(10);
  EXPECT_EQ(fired, 1);
}

TEST(ManualTimerService, DroppedOrCancelledHandlesNeverFire) {
  ManualTimerService timers;
  int fired = 0;
  {
    TimerHandle dropped = timers.oneShot(10, [&] { ++fired; });
  }
  TimerHandle cancelled = timers.oneShot(10, [&] { ++fired; });
  cancelled.cancel();
  TimerHandle replaced = timers.oneShot(10, [&] { fired += 100; });
  replaced = timers.oneShot(20, [&] { fired += 1000; });
  TimerHandle periodic = timers.periodic(5, [&] { ++fired; });
  periodic = TimerHandle();
  timers.advance(100);
  EXPECT_EQ(fired, 1000);
  EXPECT_FALSE(cancelled.isActive());
  EXPECT_EQ(timers.pendingCount(), 0);
}

TEST(ManualTimerService, ATimerCancelledByAnEarlierCallbackDueAtTheSameTimeDoesNotFire) {
  ManualTimerService timers;
  int second = 0;
  TimerHandle victim;
  TimerHandle first = timers.oneShot(10, [&] { victim.cancel(); });
  victim = timers.oneShot(10, [&] { ++second; });
  timers.advance(10);
  EXPECT_EQ(second, 0);
}

TEST(ManualTimerService, PeriodicFiresOncePerPeriodUntilCancelledFromItsCallback) {
  ManualTimerService timers;
  std::vector<std::int64_t> ticks;
  TimerHandle tick;
  tick = timers.periodic(800, [&] {
    ticks.push_back(timers.nowMicros());
    if (ticks.size() == 3) tick.cancel();
  });
  timers.advance(2000);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{800, 1600}));
  timers.advance(2000);
  EXPECT_EQ(ticks, (std::vector<std::int64_t>{800, 1600, 2400}));
  EXPECT_FALSE(tick.isActive());
}

TEST(ManualTimerService, ACallbackMayReplaceItsOwnHandle) {
  ManualTimerService timers;
  int fired = 0;
  TimerHandle h;
  std::function<void()> rearm = [&] {
    ++fired;
    if (fired < 3) h = timers.oneShot(10, rearm);
  };
  h = timers.oneShot(10, rearm);
  timers.advance(1000);
  EXPECT_EQ(fired, 3);
}

TEST(ManualTimerService, NegativeDelaysAreDueNowAndZeroPeriodsAreClamped) {
  ManualTimerService timers;
  int fired = 0;
  TimerHandle late = timers.oneShot(-50, [&] { ++fired; });
  timers.flush();
  EXPECT_EQ(fired, 1);
  TimerHandle fast = timers.periodic(0, [&] { ++fired; });
  timers.advance(5);
  EXPECT_EQ(fired, 6);
}

TEST(ManualTimerService, ANestedAdvanceNeverMovesTheClockBack) {
  ManualTimerService timers;
  TimerHandle h = timers.oneShot(10, [&] { timers.advance(500); });
  timers.advance(100);
  EXPECT_EQ(timers.nowMicros(), 510);
}

TEST(ManualTimerService, AThrowingCallbackDoesNotStopTheOthers) {
  ManualTimerService timers;
  int fired = 0;
  TimerHandle bad = timers.oneShot(10, [] { throw std::runtime_error("boom"); });
  TimerHandle good = timers.oneShot(20, [&] { ++fired; });
  timers.advance(30);
  EXPECT_EQ(fired, 1);
}

// Autosave 4 s after the last edit; while a pointer is down the save is pushed back
// every 800 ms so it never lands in the middle of a stroke.
class AutosaveScheduler {
 public:
  explicit AutosaveScheduler(TimerService& timers) : timers_(timers) {}
  void edited() { arm(); }
  void pointerDown() {
    arm();
    whileDown_ = timers_.periodic(800 * kMs, [this] { arm(); });
  }
  void pointerUp() {
    whileDown_.cancel();
    arm();
  }
  std::vector<std::int64_t> savedAt;

 private:
  void arm() {
    save_ = timers_.oneShot(4000 * kMs, [this] { savedAt.push_back(timers_.nowMicros()); });
  }
  TimerService& timers_;
  TimerHandle save_;
  TimerHandle whileDown_;
};

TEST(ManualTimerService, AutosaveAfterTheLastEditReArmedWhileThePointerIsDown) {
  ManualTimerService timers;
  AutosaveScheduler autosave(timers);

  autosave.edited();
  timers.advance(3000 * kMs);
  autosave.edited();  // pushes the save to 7 s
  timers.advance(3999 * kMs);
  EXPECT_TRUE(autosave.savedAt.empty());
  timers.advance(1 * kMs);
  EXPECT_EQ(autosave.savedAt, (std::vector<std::int64_t>{7000 * kMs}));

  autosave.pointerDown();  // at 7 s; a long stroke of 10 s
  timers.advance(10'000 * kMs);
  EXPECT_EQ(autosave.savedAt.size(), 1u);
  autosave.pointerUp();  // at 17 s
  timers.advance(3999 * kMs);
  EXPECT_EQ(autosave.savedAt.size(), 1u);
  timers.advance(1 * kMs);
  EXPECT_EQ(autosave.savedAt, (std::vector<std::int64_t>{7000 * kMs, 21'000 * kMs}));
}

TEST(QtTimerService, OneShotAndPeriodicRunFromTheEventLoop) {
  QtTimerService timers;
  int once = 0, ticks = 0;
  TimerHandle a = timers.oneShot(1 * kMs, [&] { ++once; });
  TimerHandle b;
  b = timers.periodic(1 * kMs, [&] {
    if (++ticks == 3) b.cancel();
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return once == 1 && ticks == 3; }, 5000));
  QTest::qWait(20);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(a.isActive());
}

TEST(QtTimerService, DroppedHandleNeverFiresAndReplacingFromTheCallbackIsSafe) {
  QtTimerService timers;
  int dropped = 0, fired = 0;
  {
    TimerHandle gone = timers.oneShot(0, [&] { ++dropped; });
  }
  TimerHandle h;
  std::function<void()> rearm = [&] {
    if (++fired < 3) h = timers.oneShot(0, rearm);
  };
  h = timers.oneShot(0, rearm);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 3; }, 5000));
  QTest::qWait(10);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(fired, 3);
}

TEST(SystemClock, ReadsMicrosecondsSinceTheEpoch) {
  const std::int64_t now = SystemClock().nowMicros();
  EXPECT_GT(now, kStart);                   // after November 2023
  EXPECT_LT(now, 4'102'444'800'000'000LL);  // before 2100
}

}  // namespace
}  // namespace orv
