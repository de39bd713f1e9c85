#include "orv_canvas_ui/src/features/mannequin/manichino_snapshot_scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <coroutine>
#include <stdexcept>
#include <vector>

#include "platform/testing/log_capture.h"

namespace orv::ui {
namespace {

// Holds each snapshot until the test lets it end.
struct Gate {
  std::vector<std::coroutine_handle<>> waiting;
  void open() {
    for (std::coroutine_handle<> handle : std::exchange(waiting, {})) handle.resume();
  }
};
// Awaited by copy, so it points at the gate.
struct HeldAt {
  Gate* gate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) { gate->waiting.push_back(handle); }
  void await_resume() const noexcept {}
};

struct Fixture {
  ManualTimerService timers;
  int started = 0;
  int failFirst = 0;
  bool held = false;
  Gate gate;
  ManichinoSnapshotScheduler scheduler{timers, [this]() -> QCoro::Task<> {
                                         ++started;
                                         if (held) {
                                           HeldAt wait{&gate};
                                           co_await wait;
                                         }
                                         if (failFirst-- > 0) throw std::runtime_error("disco pieno");
                                       }};
};

QCoro::Task<> flushAndMark(ManichinoSnapshotScheduler& scheduler, bool& done) {
  auto flushed = scheduler.flush();
  co_await std::move(flushed);
  done = true;
}

TEST(ManichinoSnapshotScheduler, ABurstOfAsksRunsOneSnapshotTheDelayAfterTheLast) {
  Fixture f;
  for (int i = 0; i <= 10; ++i) {
    f.scheduler.schedule();
    f.timers.advance(100'000);
  }
  EXPECT_EQ(f.started, 0);
  f.timers.advance(299'999);  // 399.999 ms after the last ask
  EXPECT_EQ(f.started, 0);
  f.timers.advance(1);
  EXPECT_EQ(f.started, 1);
  f.timers.advance(2'000'000);
  EXPECT_EQ(f.started, 1);

  f.scheduler.schedule(std::chrono::milliseconds(250));
  f.timers.advance(250'000);
  EXPECT_EQ(f.started, 2);
}

TEST(ManichinoSnapshotScheduler, FlushesDuringASnapshotLeadToExactlyOneMoreAndWaitForIt) {
  Fixture f;
  f.held = true;
  bool firstDone = false, lateDone = false;
  auto first = flushAndMark(f.scheduler, firstDone);
  EXPECT_EQ(f.started, 1);
  f.scheduler.schedule();  // a flush cancels the waiting timer
  auto late = flushAndMark(f.scheduler, lateDone);
  (void)f.scheduler.flush();
  (void)f.scheduler.flush();
  EXPECT_EQ(f.started, 1) << "one snapshot at a time";
  f.gate.open();
  EXPECT_EQ(f.started, 2);
  EXPECT_FALSE(firstDone) << "the loop that includes the ask has not ended";
  f.gate.open();
  EXPECT_EQ(f.started, 2);
  EXPECT_TRUE(firstDone);
  EXPECT_TRUE(lateDone);
  EXPECT_FALSE(f.scheduler.running());
  f.timers.advance(1'000'000);
  EXPECT_EQ(f.started, 2);
}

TEST(ManichinoSnapshotScheduler, AfterDisposeNothingRunsButTheSnapshotAlreadyRunning) {
  Fixture f;
  f.scheduler.schedule();
  f.scheduler.dispose();
  f.timers.advance(1'000'000);
  bool done = false;
  auto after = flushAndMark(f.scheduler, done);
  EXPECT_TRUE(done) << "a flush after dispose is complete at once";
  EXPECT_EQ(f.started, 0);

  Fixture g;
  g.held = true;
  bool running = false;
  auto inFlight = flushAndMark(g.scheduler, running);
  g.scheduler.dispose();
  g.gate.open();
  EXPECT_TRUE(running) << "the running snapshot finishes";
  EXPECT_EQ(g.started, 1);
}

TEST(ManichinoSnapshotScheduler, AFailingSnapshotIsLoggedAndTheNextStillRuns) {
  testing::LogCapture log;
  Fixture f;
  f.held = true;
  f.failFirst = 1;
  (void)f.scheduler.flush();
  (void)f.scheduler.flush();
  f.gate.open();
  EXPECT_EQ(f.started, 2);
  f.gate.open();
  EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(), [](const QString& line) {
    return line.contains(QStringLiteral("manichino_snapshot_fallito: disco pieno"));
  })) << log.lines.join('\n').toStdString();
  (void)f.scheduler.flush();
  EXPECT_EQ(f.started, 3);
  f.gate.open();
}

}  // namespace
}  // namespace orv::ui
