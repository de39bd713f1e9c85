#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPromise>

#include "orv_metal_canvas/src/metal_canvas_error.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::metal {
namespace {

using testing::RecordingMessenger;
using Strings = std::vector<std::string>;

class MetalCanvasStrokeBatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MetalCanvasController::usaNativoInterno(host);
    controller->initialize(100, 100);
    host->calls.clear();
  }
  void TearDown() override { MetalCanvasController::usaNativoInterno(nullptr); }

  static MetalPointerSample at(double x) { return MetalPointerSample{x, 0, 1, 0, 0, 0}; }
  std::vector<float> sentXs() const {
    std::vector<float> xs;
    for (const MethodCall& c : host->calls) {
      if (c.method != "appendPointerSamples") continue;
      const auto& bytes = c.arguments["data"].get_binary();
      for (std::size_t i = 0; i + 24 <= bytes.size(); i += 24) {
        float x;
        std::memcpy(&x, bytes.data() + i, 4);
        xs.push_back(x);
      }
    }
    return xs;
  }

  std::shared_ptr<RecordingMessenger> host = std::make_shared<RecordingMessenger>();
  MetalCanvasControllerPtr controller = std::make_shared<MetalCanvasController>();
  ManualFrameScheduler frames;
  MetalCanvasStrokeBatcher batcher{controller, frames};
};

TEST_F(MetalCanvasStrokeBatcherTest, OneAppendAndOnePresentPerFrame) {
  batcher.enqueue(at(1));
  batcher.enqueue(at(2));
  EXPECT_TRUE(host->calls.empty());
  frames.pumpFrame();
  EXPECT_EQ(host->methods(), (Strings{"appendPointerSamples", "present"}));
  EXPECT_EQ(host->calls[0].arguments["data"].get_binary().size(), 48u);
  batcher.enqueueAll({});
  frames.pumpFrame();
  EXPECT_EQ(host->calls.size(), 2u);
  batcher.enqueueAll({at(3), at(4), at(5)});
  frames.pumpFrame();
  EXPECT_EQ(sentXs(), (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST_F(MetalCanvasStrokeBatcherTest, SamplesWaitForTheHeldBeginAndKeepTheirOrder) {
  QPromise<void> begin;
  begin.start();
  batcher.holdUntil(begin.future());
  batcher.enqueue(at(1));
  frames.pumpFrame();
  batcher.enqueue(at(2));
  frames.pumpFrame();
  EXPECT_TRUE(host->calls.empty());
  begin.finish();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(sentXs(), (std::vector<float>{1, 2}));
  batcher.enqueue(at(3));
  frames.pumpFrame();
  EXPECT_EQ(sentXs(), (std::vector<float>{1, 2, 3}));
}

TEST_F(MetalCanvasStrokeBatcherTest, AFailedHoldDoesNotBlock) {
  QPromise<void> begin;
  begin.start();
  batcher.holdUntil(begin.future());
  begin.setException(std::make_exception_ptr(std::runtime_error("begin refused")));
  begin.finish();
  QCoreApplication::processEvents();
  batcher.enqueue(at(7));
  orv::testing::waitTask(batcher.flush());
  EXPECT_EQ(sentXs(), (std::vector<float>{7}));
}

TEST_F(MetalCanvasStrokeBatcherTest, WithoutACanvasSamplesStayQueued) {
  controller->dispose();
  host->calls.clear();
  batcher.enqueue(at(1));
  frames.pumpFrame();
  EXPECT_TRUE(host->calls.empty());
  EXPECT_EQ(batcher.pendingCount(), 1);
}

TEST_F(MetalCanvasStrokeBatcherTest, AFailedBatchIsLostAndReachesAnAwaitingCaller) {
  host->scripts["appendPointerSamples"] = [](const Json&) { return ChannelReply::error("bad_args", "no"); };
  batcher.enqueue(at(1));
  EXPECT_THROW(orv::testing::waitTask(batcher.flush()), MetalCanvasError);
  EXPECT_EQ(batcher.pendingCount(), 0);
  // The scheduled frame finds nothing left and reports nothing.
  frames.pumpFrame();
  host->scripts.clear();
  batcher.enqueue(at(2));
  frames.pumpFrame();
  EXPECT_EQ(host->methods().back(), "present");
}

TEST_F(MetalCanvasStrokeBatcherTest, WithoutTheInProcessHostAMicrotaskSends) {
  auto own = std::make_shared<RecordingMessenger>();
  auto c = std::make_shared<MetalCanvasController>(own);
  c->initialize(10, 10);
  MetalCanvasController::usaNativoInterno(nullptr);
  MetalCanvasStrokeBatcher b(c, frames);
  b.enqueue(at(1));
  frames.flushMicrotasks();
  EXPECT_EQ(own->methods().back(), "present");
  EXPECT_EQ(own->calls.size(), 5u);
}

}  // namespace
}  // namespace orv::metal
