#include "orv_metal_canvas/src/metal_canvas_view.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"

#include <gtest/gtest.h>

#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::metal {
namespace {

using testing::RecordingMessenger;
using Strings = std::vector<std::string>;

// At ratio 1 one logical pixel is two native pixels.
MetalCanvasGeometryPtr geometryOfNativeWidth(int nativeWidth) {
  return std::make_shared<const MetalCanvasGeometry>(nativeWidth / 2.0, 300, 1);
}

class MetalCanvasViewTest : public ::testing::Test {
 protected:
  void SetUp() override { MetalCanvasController::usaNativoInterno(host); }
  void TearDown() override { MetalCanvasController::usaNativoInterno(nullptr); }

  MetalCanvasView::Config config(int nativeWidth) {
    return {controller, geometryOfNativeWidth(nativeWidth), [this] { events.push_back("ready"); },
            [this] { events.push_back("configure"); }, QStringLiteral("metalSurface")};
  }
  Strings canvasCalls() {
    Strings out;
    for (const MethodCall& c : host->calls)
      if (c.method != "getGpuDebugInfo")
        out.push_back(c.method + (c.method == "resize" ? " " + c.arguments["width"].dump() : ""));
    return out;
  }

  std::shared_ptr<RecordingMessenger> host = std::make_shared<RecordingMessenger>();
  MetalCanvasControllerPtr controller = std::make_shared<MetalCanvasController>();
  ManualFrameScheduler frames;
  Strings events;
};

TEST_F(MetalCanvasViewTest, CreatesTheCanvasAfterItsFirstFrameOnce) {
  MetalCanvasView view(config(800), frames);
  EXPECT_TRUE(view.bootstrapScheduled());
  view.show();  // builds again before the frame
  EXPECT_TRUE(host->calls.empty());
  EXPECT_FALSE(view.surface());
  frames.pumpFrame();
  EXPECT_EQ(canvasCalls(), (Strings{"createCanvas", "resize 800", "present"}));
  EXPECT_EQ(events, (Strings{"ready", "configure"}));
  EXPECT_EQ(view.textureId(), 1);
  ASSERT_TRUE(view.surface());
  EXPECT_EQ(view.surface()->objectName(), "metalSurface");
  EXPECT_EQ(view.size(), QSize(400, 300));
  ASSERT_TRUE(view.gpuDebug());
  frames.pumpFrame();
  EXPECT_EQ(canvasCalls().size(), 3u);
}

TEST_F(MetalCanvasViewTest, ResizesOnlyForStepsOf32NativePixels) {
  MetalCanvasView view(config(800), frames);
  frames.pumpFrame();
  host->calls.clear();
  view.didUpdateView(config(820));
  view.didUpdateView(config(840));  // 20 more: each compared with the previous view
  EXPECT_EQ(canvasCalls(), Strings{});
  view.didUpdateView(config(880));
  EXPECT_EQ(canvasCalls(), (Strings{"resize 880", "present"}));
  EXPECT_EQ(view.committedGeometry()->nativeWidth(), 880);
}

TEST_F(MetalCanvasViewTest, FollowsASizeThatChangedWhileTheCanvasWasCreated) {
  MetalCanvasView view(config(800), frames);
  host->scripts["createCanvas"] = [&](const Json&) {
    view.didUpdateView(config(850));
    return ChannelReply::success(Json{{"handle", 1}, {"textureId", 1}});
  };
  frames.pumpFrame();
  EXPECT_EQ(canvasCalls(), (Strings{"createCanvas", "resize 800", "present", "resize 850", "present"}));
  EXPECT_EQ(events, (Strings{"ready", "configure"}));
}

TEST_F(MetalCanvasViewTest, ANewViewAdoptsACanvasThatExists) {
  {
    MetalCanvasView first(config(800), frames);
    frames.pumpFrame();
  }
  host->calls.clear();
  MetalCanvasView again(config(800), frames);
  EXPECT_EQ(again.textureId(), 1);
  EXPECT_FALSE(again.bootstrapScheduled());
  frames.pumpFrame();
  EXPECT_EQ(canvasCalls(), Strings{});
  MetalCanvasView resized(config(900), frames);
  frames.pumpFrame();
  EXPECT_EQ(canvasCalls(), (Strings{"resize 900", "present"}));
}

TEST_F(MetalCanvasViewTest, AnOwnerThatPlacesTheBoxKeepsItsSizeAndHearsTheBoxAtEveryBuild) {
  MetalCanvasView view(config(800), frames);
  std::vector<QSizeF> boxes;
  view.setImpaginazione([&](QWidget& surface, QSizeF box) {
    EXPECT_EQ(&surface, view.surface());
    boxes.push_back(box);
  });
  view.resize(900, 700);
  frames.pumpFrame();
  ASSERT_TRUE(view.surface());
  EXPECT_EQ(view.size(), QSize(900, 700));
  EXPECT_EQ(view.surface()->size(), QSize(900, 700));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), QSizeF(400, 300));
  view.didUpdateView(config(880));
  EXPECT_EQ(boxes.back(), QSizeF(440, 300));
  EXPECT_EQ(view.size(), QSize(900, 700));
}

TEST_F(MetalCanvasViewTest, WithoutTheHostTheViewStaysEmptyAndNeverReady) {
  MetalCanvasController::usaNativoInterno(nullptr);
  MetalCanvasView view(config(800), frames);
  frames.pumpFrame();
  frames.pumpFrame();
  EXPECT_TRUE(view.error());
  EXPECT_FALSE(view.surface());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(MetalCanvasViewTest, AViewGoneBeforeItsFrameCreatesNothing) {
  { MetalCanvasView view(config(800), frames); }
  frames.pumpFrame();
  EXPECT_TRUE(host->calls.empty());
}

}  // namespace
}  // namespace orv::metal
