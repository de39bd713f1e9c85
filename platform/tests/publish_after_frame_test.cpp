#include "platform/src/publish_after_frame.h"

#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/testing/log_capture.h"

namespace orv {
namespace {

// A provider's state and what its watchers saw, published through a PublishAfterFrame.
struct Published {
  explicit Published(FrameScheduler* frames)
      : publisher(
            frames, QStringLiteral("[test] "),
            [this] {
              if (failNow > 0) {
                --failNow;
                throw std::runtime_error("now");
              }
              seen.push_back(state);
            },
            [this] {
              if (failDeferred > 0) {
                --failDeferred;
                throw std::runtime_error("deferred");
              }
              seen.push_back(state);
            }) {}
  int state = 0;
  int failNow = 0;
  int failDeferred = 0;
  std::vector<int> seen;
  PublishAfterFrame publisher;
};

TEST(PublishAfterFrame, PublishesAtOnceWhenIdleAndOnceAfterAFrameThatIsBeingBuilt) {
  ManualFrameScheduler frames;
  Published p(&frames);
  p.state = 1;
  p.publisher.publish();
  EXPECT_EQ(p.seen, std::vector<int>({1}));

  auto build = frames.addPersistentFrameCallback([&] {
    for (int i = 2; i <= 5; ++i) {
      p.state = i;
      if (!p.publisher.isDeferred()) p.publisher.publish();
      EXPECT_TRUE(p.publisher.unsafeNow());
    }
  });
  frames.pumpFrame();
  // One publish after the frame, with the newest state.
  EXPECT_EQ(p.seen, std::vector<int>({1, 5}));
  EXPECT_FALSE(p.publisher.isDeferred());
}

TEST(PublishAfterFrame, AFailureAtOnceIsLoggedAndDeferredAndADeferredFailureIsDropped) {
  ManualFrameScheduler frames;
  testing::LogCapture log;
  Published p(&frames);
  p.failNow = 1;
  p.state = 7;
  p.publisher.publish();
  EXPECT_TRUE(p.seen.empty());
  EXPECT_TRUE(p.publisher.isDeferred());
  ASSERT_FALSE(log.lines.isEmpty());
  EXPECT_TRUE(log.lines.last().contains("[test] ")) << log.lines.last().toStdString();
  EXPECT_TRUE(frames.hasScheduledFrame());
  frames.pumpFrame();
  EXPECT_EQ(p.seen, std::vector<int>({7}));

  p.failNow = 1;
  p.failDeferred = 1;
  p.publisher.publish();
  frames.pumpFrame();
  EXPECT_EQ(p.seen, std::vector<int>({7}));
  EXPECT_FALSE(p.publisher.isDeferred());
  frames.pumpFrame();
  EXPECT_EQ(p.seen, std::vector<int>({7}));  // dropped, not retried
  EXPECT_GE(log.lines.size(), 2);
}

TEST(PublishAfterFrame, WithoutASchedulerADeferredPublishRunsFromTheEventLoop) {
  Published p(nullptr);
  EXPECT_FALSE(p.publisher.unsafeNow());
  p.state = 3;
  p.publisher.defer();
  p.publisher.defer();
  EXPECT_TRUE(p.seen.empty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !p.seen.empty(); }, 2000));
  QTest::qWait(20);
  EXPECT_EQ(p.seen, std::vector<int>({3}));
}

TEST(PublishAfterFrame, DestroyingThePublisherDropsADeferredPublish) {
  ManualFrameScheduler frames;
  int runs = 0;
  auto publisher = std::make_unique<PublishAfterFrame>(
      &frames, QStringLiteral("[test] "), [] {}, [&] { ++runs; });
  publisher->defer();
  publisher.reset();
  frames.pumpFrame();
  EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace orv
