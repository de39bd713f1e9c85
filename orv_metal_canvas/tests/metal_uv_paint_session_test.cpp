#include "orv_metal_canvas/src/metal_uv_paint_session.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"

#include <gtest/gtest.h>

#include "orv_metal_canvas/src/metal_canvas_error.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::metal {
namespace {

using testing::RecordingMessenger;

class MetalUvPaintSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MetalCanvasController::usaNativoInterno(host);
    controller->initialize(2048, 2048);
    host->calls.clear();
  }
  void TearDown() override { MetalCanvasController::usaNativoInterno(nullptr); }

  std::shared_ptr<RecordingMessenger> host = std::make_shared<RecordingMessenger>();
  MetalCanvasControllerPtr controller = std::make_shared<MetalCanvasController>();
  MetalUvPaintSession session{controller, 5, 6, 7};
};

TEST_F(MetalUvPaintSessionTest, NoSessionIsEverCreated) {
  EXPECT_FALSE(MetalUvPaintSession::create());
  EXPECT_FALSE(MetalUvPaintSession::create());
}

TEST_F(MetalUvPaintSessionTest, CallShapes) {
  host->scripts["meshUpsert"] = [](const Json&) { return ChannelReply::success(Json{{"ok", 1}}); };
  EXPECT_FALSE(session.setMesh({0, 1, 2}, {0, 0, 1}, {1, 2, 3}, {0.5f, 0.5f}));
  const Json& mesh = host->last("meshUpsert").arguments;
  EXPECT_EQ(mesh["meshId"], "__uv_mesh");
  EXPECT_EQ(mesh["handle"], 1);
  EXPECT_EQ(mesh["indices"].get_binary().size(), 12u);
  host->scripts["meshUpsert"] = [](const Json&) { return ChannelReply::success(Json{{"ok", true}}); };
  EXPECT_TRUE(session.setMesh({}, {}, {}, {}));
  EXPECT_EQ(session.bakeImage({1, 2}, std::vector<double>(16, 0.0), 0.5), Json::object());
  const Json& bake = host->last("bakeTargetImage").arguments;
  EXPECT_EQ(bake["targetId"], 5);
  EXPECT_FALSE(bake.contains("diagnostics"));
  session.bakeImage({}, {}, 1, true);
  EXPECT_EQ(host->last("bakeTargetImage").arguments["diagnostics"], true);
  session.resetImages();
  EXPECT_EQ(host->last("bakeTargetReset").arguments, (Json{{"targetId", 5}}));
}

TEST_F(MetalUvPaintSessionTest, DisposeReleasesOnce) {
  session.dispose();
  session.dispose();
  int released = 0;
  for (const MethodCall& c : host->calls) released += c.method == "bakeTargetDispose";
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(controller->handle());
  EXPECT_THROW(session.setMesh({}, {}, {}, {}), MetalCanvasError);
}

}  // namespace
}  // namespace orv::metal
