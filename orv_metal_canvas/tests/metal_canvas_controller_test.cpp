#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/binary_messenger_json.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "orv_metal_canvas/src/metal_canvas_error.h"
#include "orv_metal_canvas/src/zr_metal_canvas_flag.h"
#include "orv_metal_canvas/tests/recording_messenger.h"
#include "platform/src/json/json.h"

namespace orv::metal {
namespace {

using testing::RecordingMessenger;
using Strings = std::vector<std::string>;

class MetalCanvasControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { MetalCanvasController::usaNativoInterno(host); }
  void TearDown() override { MetalCanvasController::usaNativoInterno(nullptr); }

  MetalCanvasError::Kind failureOf(const std::function<void()>& op) {
    try {
      op();
    } catch (const MetalCanvasError& e) {
      lastMessage = e.what();
      return e.kind();
    }
    ADD_FAILURE() << "no failure";
    return MetalCanvasError::Kind::state;
  }

  std::shared_ptr<RecordingMessenger> host = std::make_shared<RecordingMessenger>();
  std::string lastMessage;
};

TEST_F(MetalCanvasControllerTest, InitializeCreatesResizesAndPresentsThenOnlyResizes) {
  MetalCanvasController c;
  EXPECT_EQ(c.initialize(800, 600), 1);
  EXPECT_EQ(host->methods(), (Strings{"createCanvas", "resize", "present"}));
  EXPECT_EQ(host->channels[0], "orv_metal_canvas");
  EXPECT_EQ(host->calls[1].arguments, (Json{{"handle", 1}, {"width", 800}, {"height", 600}}));
  EXPECT_EQ(c.lastSize(), (std::pair{800, 600}));
  EXPECT_EQ(c.initialize(900, 700), 1);
  EXPECT_EQ(host->methods(), (Strings{"createCanvas", "resize", "present", "resize", "present"}));
  EXPECT_TRUE(zrMetalCanvasSupported());
  EXPECT_FALSE(c.disegnaConMetal());
}

TEST_F(MetalCanvasControllerTest, WithoutHostOrOffscreenTheCanvasIsUnsupportedAndNothingIsSent) {
  MetalCanvasController c;
  EXPECT_EQ(failureOf([&] { c.initialize(10, 10, true); }), MetalCanvasError::Kind::unsupported);
  MetalCanvasController::usaNativoInterno(nullptr);
  EXPECT_FALSE(MetalCanvasController::isSupported());
  EXPECT_FALSE(zrMetalCanvasSupported());
  EXPECT_EQ(failureOf([&] { c.initialize(10, 10); }), MetalCanvasError::Kind::unsupported);
  EXPECT_NE(lastMessage.find("ZR_METAL_MACOS"), std::string::npos);
  EXPECT_TRUE(host->calls.empty());
  EXPECT_TRUE(c.disegnaConMetal());
}

TEST_F(MetalCanvasControllerTest, OwnHostOffscreenReachesThatHostWhichRefuses) {
  auto own = std::make_shared<RecordingMessenger>();
  MetalCanvasController c(own);
  EXPECT_EQ(failureOf([&] { c.initialize(10, 10, true); }), MetalCanvasError::Kind::notImplemented);
  ASSERT_EQ(own->methods(), (Strings{"createCanvas"}));
  EXPECT_EQ(own->calls[0].arguments, (Json{{"offscreen", true}}));
  EXPECT_TRUE(host->calls.empty());
  EXPECT_FALSE(c.handle());
}

TEST_F(MetalCanvasControllerTest, CreateCanvasWithoutHandleFails) {
  host->scripts["createCanvas"] = [](const Json&) { return ChannelReply::success(Json{{"handle", 3}}); };
  MetalCanvasController c;
  EXPECT_EQ(failureOf([&] { c.initialize(10, 10); }), MetalCanvasError::Kind::state);
  EXPECT_EQ(lastMessage, "createCanvas failed");
  EXPECT_EQ(c.handle(), 3);
  EXPECT_EQ(host->methods(), (Strings{"createCanvas"}));
}

TEST_F(MetalCanvasControllerTest, FreshControllerRefusesEveryCallButRadiusAndDispose) {
  MetalCanvasController c;
  const std::vector<std::function<void()>> ops = {
      [&] { c.present(); },
      [&] { c.resize(1, 1); },
      [&] { c.beginStroke(); },
      [&] { c.setBrushConfig(Qt::black, MetalBrushKind::pencil, 2); },
      [&] { c.invokeCanvasMapCommand("clear"); },
      [&] { c.getGpuDebugInfo(); },
  };
  for (const auto& op : ops) {
    EXPECT_EQ(failureOf(op), MetalCanvasError::Kind::state);
    EXPECT_EQ(lastMessage, "Metal canvas not initialized");
  }
  c.applyLiveRadius(2, 3);
  c.dispose();
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(MetalCanvasControllerTest, BrushMapKeepsKeyOrderAndRoundsColour) {
  MetalCanvasController c;
  c.initialize(10, 10);
  MetalBrushSettings s;
  s.seed = 42;
  s.stamp.followDirection = true;
  s.stamp.grainAnchored = false;
  c.setBrushConfig(QColor::fromRgbF(0.5, 0, 1, 1), MetalBrushKind::eraser, 7.5, s);
  const Json& m = host->last("setBrushConfig").arguments;
  Strings keys;
  for (auto it = m.begin(); it != m.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (Strings{"handle",
                           "kind",
                           "baseRadius",
                           "r",
                           "g",
                           "b",
                           "a",
                           "machineSimulation",
                           "footprint",
                           "needleCount",
                           "clusterSpread",
                           "dotMicro",
                           "centerNeedle",
                           "edgeFade",
                           "flow",
                           "spacingFrac",
                           "grainDepth",
                           "grainScale",
                           "grainAnchored",
                           "angleJitter",
                           "sizeJitter",
                           "scatter",
                           "followDirection",
                           "opacityScale",
                           "wetMix",
                           "penSpeedOpacity",
                           "seed",
                           "shapeMask",
                           "pelle",
                           "anni"}));
  EXPECT_EQ(m["kind"], 4);
  EXPECT_EQ(m["r"], 128);
  EXPECT_EQ(m["g"], 0);
  EXPECT_EQ(m["b"], 255);
  EXPECT_EQ(m["grainAnchored"], 1.0);
  EXPECT_EQ(m["followDirection"], 1.0);
  EXPECT_EQ(m["seed"], 42);
  c.setBrushConfig(Qt::black, MetalBrushKind::pencil, 1);
  EXPECT_FALSE(host->last("setBrushConfig").arguments.contains("seed"));
  EXPECT_FALSE(host->last("setBrushConfig").arguments.contains("speedUnit"));
}

// The pen's speed opacity goes with the native pixels of a sheet unit, right after its flag;
// a live radius at another scale sends that scale's unit.
TEST_F(MetalCanvasControllerTest, SpeedOpacityCarriesItsUnit) {
  MetalCanvasController c;
  c.initialize(10, 10);
  MetalBrushSettings s;
  s.penSpeedOpacity = true;
  s.speedUnit = 2.5;
  c.setBrushConfig(Qt::black, MetalBrushKind::technicalPen, 4, s);
  const Json& m = host->last("setBrushConfig").arguments;
  Strings keys;
  for (auto it = m.begin(); it != m.end(); ++it) keys.push_back(it.key());
  const auto at = std::find(keys.begin(), keys.end(), "penSpeedOpacity");
  ASSERT_NE(at, keys.end());
  ASSERT_NE(at + 1, keys.end());
  EXPECT_EQ(*(at + 1), "speedUnit");
  EXPECT_EQ(m["speedUnit"], 2.5);
  c.applyLiveRadius(3.25, 2);
  EXPECT_EQ(host->last("setBrushConfig").arguments["speedUnit"], 3.25);
  // A pen without speed opacity still grains by sheet units.
  s.penSpeedOpacity = false;
  c.setBrushConfig(Qt::black, MetalBrushKind::technicalPen, 4, s);
  EXPECT_EQ(host->last("setBrushConfig").arguments["speedUnit"], 2.5);
}

TEST_F(MetalCanvasControllerTest, LiveRadiusResendsTheRememberedBrush) {
  MetalCanvasController c;
  c.initialize(10, 10);
  c.applyLiveRadius(2.5, 4);
  EXPECT_EQ(host->calls.size(), 3u);
  MetalBrushSettings s;
  s.needleCount = 9;
  c.setBrushConfig(Qt::red, MetalBrushKind::roundLiner, 3, s);
  Json before = host->last("setBrushConfig").arguments;
  struct Case {
    double scale;
    double radius;
  };
  for (const Case& k : {Case{2.5, 10}, Case{0.8, 4}, Case{std::nan(""), 4}}) {
    c.applyLiveRadius(k.scale, 4);
    Json sent = host->last("setBrushConfig").arguments;
    EXPECT_EQ(sent["baseRadius"], k.radius) << k.scale;
    sent["baseRadius"] = before["baseRadius"];
    EXPECT_EQ(sent, before);
  }
  const std::size_t sent = host->calls.size();
  c.dispose();
  c.applyLiveRadius(2.5, 4);
  EXPECT_EQ(host->calls.size(), sent + 1);
  EXPECT_EQ(failureOf([&] { c.present(); }), MetalCanvasError::Kind::state);
}

TEST_F(MetalCanvasControllerTest, CallShapesOfTheCanvasOperations) {
  MetalCanvasController c;
  c.initialize(10, 10);
  host->calls.clear();
  c.appendPointerSamples({});
  EXPECT_TRUE(host->calls.empty());
  c.appendPointerSamples({MetalPointerSample{1, 2, 0.5, 0, 0, 3}});
  EXPECT_EQ(host->last("appendPointerSamples").arguments["data"].get_binary().size(), 24u);
  c.setContentTransform(1, 0, 0, 1, 5, 6);
  EXPECT_FALSE(host->last("setContentTransform").arguments.contains("layerId"));
  c.setContentTransform(1, 0, 0, 1, 5, 6, "L");
  EXPECT_EQ(host->last("setContentTransform").arguments, (Json{{"handle", 1},
                                                               {"a", 1.0},
                                                               {"b", 0.0},
                                                               {"c", 0.0},
                                                               {"d", 1.0},
                                                               {"tx", 5.0},
                                                               {"ty", 6.0},
                                                               {"layerId", "L"}}));
  c.resetContentTransform();
  EXPECT_EQ(host->last("resetContentTransform").arguments, (Json{{"handle", 1}}));
  c.bakeContentTransform("L");
  EXPECT_EQ(host->last("bakeContentTransform").arguments, (Json{{"handle", 1}, {"layerId", "L"}}));
  c.setBrushTexture("grain", {1, 2, 3, 4}, 1, 1);
  EXPECT_EQ(host->last("setBrushTexture").arguments["cells"], 1);
  // A given handle replaces the controller's own.
  c.invokeCanvasMapCommand("present", Json{{"handle", 9}});
  EXPECT_EQ(host->last("present").arguments, (Json{{"handle", 9}}));
}

TEST_F(MetalCanvasControllerTest, ChannelFailuresReachTheCaller) {
  MetalCanvasController c;
  c.initialize(10, 10);
  host->scripts["resize"] = [](const Json&) {
    return ChannelReply::error("bad_args", "width: not a number");
  };
  EXPECT_EQ(failureOf([&] { c.resize(20, 20); }), MetalCanvasError::Kind::channel);
  EXPECT_EQ(lastMessage, "width: not a number");
  EXPECT_EQ(c.lastSize(), (std::pair{10, 10}));
  host->scripts["disposeCanvas"] = [](const Json&) { return ChannelReply::notImplemented(); };
  EXPECT_EQ(failureOf([&] { c.dispose(); }), MetalCanvasError::Kind::notImplemented);
  EXPECT_EQ(c.handle(), 1);
  // A reply that is not a map reads as an empty map.
  host->scripts["probe"] = [](const Json&) { return ChannelReply::success(Json(3)); };
  EXPECT_EQ(c.invokeCanvasMapCommand("probe"), Json::object());
}

TEST_F(MetalCanvasControllerTest, MemoryPressureRunsTheCallbackOfTheNamedHandleOnly) {
  MetalCanvasController a;
  MetalCanvasController b;
  int runsA = 0;
  a.onMemoryPressure = [&] { ++runsA; };
  a.initialize(10, 10);
  b.initialize(10, 10);
  EXPECT_EQ(MetalCanvasController::handleEngineCall({"memoryPressure", Json{{"handle", 1}}}), nullptr);
  EXPECT_EQ(MetalCanvasController::handleEngineCall({"memoryPressure", Json{{"handle", 2}}}), nullptr);
  EXPECT_EQ(MetalCanvasController::handleEngineCall({"memoryPressure", Json{{"handle", 77}}}), nullptr);
  EXPECT_EQ(MetalCanvasController::handleEngineCall({"memoryPressure", Json(5)}), nullptr);
  EXPECT_EQ(MetalCanvasController::handleEngineCall({"other", nullptr}), nullptr);
  EXPECT_EQ(runsA, 1);
  a.dispose();
  MetalCanvasController::handleEngineCall({"memoryPressure", Json{{"handle", 1}}});
  EXPECT_EQ(runsA, 1);
}

TEST_F(MetalCanvasControllerTest, ControllersKeepTheChannelTheyWereCreatedOn) {
  MetalCanvasController c;
  c.initialize(10, 10);
  auto second = std::make_shared<RecordingMessenger>();
  MetalCanvasController::usaNativoInterno(second);
  c.present();
  EXPECT_EQ(host->methods().back(), "present");
  EXPECT_TRUE(second->calls.empty());
  c.dispose();
  MetalCanvasController fresh;
  fresh.initialize(4, 4);
  EXPECT_EQ(second->methods(), (Strings{"createCanvas", "resize", "present"}));
}

}  // namespace
}  // namespace orv::metal
