#include "platform/src/frame_scheduler.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv {
namespace {

TEST(ManualFrameScheduler, BuildRunsBeforePostFrameCallbacksAndPhasesAreVisible) {
  ManualFrameScheduler frames;
  std::string log;
  auto build = frames.addPersistentFrameCallback([&] {
    log += frames.isBuilding() ? "B" : "?";
    EXPECT_EQ(frames.schedulerPhase(), SchedulerPhase::persistentCallbacks);
  });
  frames.addPostFrameCallback([&] {
    log += frames.schedulerPhase() == SchedulerPhase::postFrameCallbacks ? "P" : "?";
    EXPECT_TRUE(frames.isInFrame());
    EXPECT_FALSE(frames.isBuilding());
  });
  EXPECT_FALSE(frames.isInFrame());
  frames.pumpFrame();
  EXPECT_EQ(log, "BP");
  EXPECT_EQ(frames.schedulerPhase(), SchedulerPhase::idle);
  frames.pumpFrame();
  EXPECT_EQ(log, "BPB");  // post-frame callbacks run once; persistent ones every frame
  build.reset();
  frames.pumpFrame();
  EXPECT_EQ(log, "BPB");
}

TEST(ManualFrameScheduler, PostFrameCallbackWhileIdleRequestsAFrame) {
  ManualFrameScheduler frames;
  EXPECT_FALSE(frames.hasScheduledFrame());
  int runs = 0;
  frames.addPostFrameCallback([&] { ++runs; });
  EXPECT_TRUE(frames.hasScheduledFrame());
  EXPECT_EQ(frames.pumpUntilIdle(), 1);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(frames.hasScheduledFrame());
}

TEST(ManualFrameScheduler, CallbackAddedDuringBuildRunsAfterThatFrame) {
  ManualFrameScheduler frames;
  int runs = 0;
  bool added = false;
  auto build = frames.addPersistentFrameCallback([&] {
    if (added) return;
    added = true;
    frames.addPostFrameCallback([&] { ++runs; });
  });
  frames.pumpFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(frames.hasScheduledFrame());
}

TEST(ManualFrameScheduler, CallbacksAddedDuringPostFrameRunNextFrame) {
  ManualFrameScheduler frames;
  std::string log;
  frames.addPostFrameCallback([&] {
    log += "1";
    frames.addPostFrameCallback([&] { log += "2"; });
  });
  frames.pumpFrame();
  EXPECT_EQ(log, "1");
  EXPECT_TRUE(frames.hasScheduledFrame());
  frames.pumpFrame();
  EXPECT_EQ(log, "12");
}

TEST(ManualFrameScheduler, ManyFrameRequestsGiveOneFrame) {
  ManualFrameScheduler frames;
  int builds = 0;
  auto build = frames.addPersistentFrameCallback([&] { ++builds; });
  for (int i = 0; i < 5; ++i) frames.scheduleFrame();
  EXPECT_EQ(frames.pumpUntilIdle(), 1);
  EXPECT_EQ(builds, 1);
}

TEST(ManualFrameScheduler, AFailingCallbackLeavesTheOthersAndTheSchedulerWorking) {
  ManualFrameScheduler frames;
  std::string log;
  auto bad = frames.addPersistentFrameCallback([] { throw std::runtime_error("build"); });
  auto good = frames.addPersistentFrameCallback([&] { log += "B"; });
  frames.addPostFrameCallback([] { throw std::runtime_error("post"); });
  frames.addPostFrameCallback([&] { log += "P"; });
  frames.scheduleMicrotask([] { throw 7; });
  frames.scheduleMicrotask([&] { log += "M"; });
  frames.pumpFrame();
  EXPECT_EQ(log, "BPM");
  EXPECT_EQ(frames.schedulerPhase(), SchedulerPhase::idle);
}

TEST(ManualFrameScheduler, MicrotasksRunInOrderIncludingThoseTheyQueue) {
  ManualFrameScheduler frames;
  std::string log;
  frames.scheduleMicrotask([&] {
    log += "a";
    frames.scheduleMicrotask([&] { log += "c"; });
  });
  frames.scheduleMicrotask([&] { log += "b"; });
  EXPECT_EQ(frames.pendingMicrotaskCount(), 2);
  EXPECT_FALSE(frames.hasScheduledFrame());
  frames.flushMicrotasks();
  EXPECT_EQ(log, "abc");
  EXPECT_EQ(frames.pendingMicrotaskCount(), 0);
}

TEST(PostFrameOnce, ManyRequestsDuringOneFrameGiveOneCallback) {
  ManualFrameScheduler frames;
  int publishes = 0;
  PostFrameOnce publish(frames, [&] { ++publishes; });
  auto build = frames.addPersistentFrameCallback([&] {
    for (int i = 0; i < 3; ++i) publish.request();
    EXPECT_TRUE(publish.isPending());
  });
  frames.pumpFrame();
  EXPECT_EQ(publishes, 1);
  EXPECT_FALSE(publish.isPending());
  frames.pumpFrame();
  EXPECT_EQ(publishes, 2);
}

TEST(PostFrameOnce, RequestFromItsOwnCallbackRunsAfterTheNextFrame) {
  ManualFrameScheduler frames;
  int runs = 0;
  std::unique_ptr<PostFrameOnce> once;
  once = std::make_unique<PostFrameOnce>(frames, [&] {
    if (++runs < 2) once->request();
  });
  once->request();
  frames.pumpFrame();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(once->isPending());
  frames.pumpFrame();
  EXPECT_EQ(runs, 2);
}

TEST(PostFrameOnce, CancelledOrDestroyedRequestsDoNothing) {
  ManualFrameScheduler frames;
  int runs = 0;
  PostFrameOnce cancelled(frames, [&] { runs += 1; });
  cancelled.request();
  cancelled.cancel();
  {
    PostFrameOnce destroyed(frames, [&] { runs += 10; });
    destroyed.request();
  }
  frames.pumpFrame();
  EXPECT_EQ(runs, 0);

  // Cancel then request again in one frame still gives exactly one run.
  cancelled.request();
  cancelled.cancel();
  cancelled.request();
  frames.pumpFrame();
  EXPECT_EQ(runs, 1);
}

TEST(QtFrameScheduler, RunsRequestedFramesAndMicrotasksFromTheEventLoop) {
  QtFrameScheduler frames(0);
  std::string log;
  auto build = frames.addPersistentFrameCallback([&] { log += frames.isBuilding() ? "B" : "?"; });
  frames.addPostFrameCallback([&] {
    log += "P";
    frames.addPostFrameCallback([&] { log += "Q"; });
  });
  frames.scheduleMicrotask([&] { log += "M"; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return log.find('Q') != std::string::npos; }, 5000));
  // The microtask and the first frame are both queued; only the frame order is fixed.
  const auto m = log.find('M');
  ASSERT_NE(m, std::string::npos);
  EXPECT_EQ(log.erase(m, 1), "BPBQ");
  EXPECT_FALSE(frames.hasScheduledFrame());
}

}  // namespace
}  // namespace orv
