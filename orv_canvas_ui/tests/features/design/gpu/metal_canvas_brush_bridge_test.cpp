#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/pressione_della_penna.h"
#include "orv_canvas_ui/tests/features/design/metal_brush_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/needle_footprint.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using B = MetalCanvasBrushBridge;
using GpuKind = metal::MetalBrushKind;

class MetalCanvasBrushBridgeTest : public testing::MetalBrushFixture {};

TEST_F(MetalCanvasBrushBridgeTest, AnOwnCopyConfiguresAsItsOrigin) {
  B::applyForBrushId(QStringLiteral("stamp.pencil6b#mio7"), *controller, 0xFF000000, 3, 1);
  const Json own = sent();
  B::applyForBrushId(QStringLiteral("stamp.pencil6b"), *controller, 0xFF000000, 3, 1);
  EXPECT_EQ(own, sent());
  EXPECT_EQ(own["kind"], orv::nativeValue(GpuKind::pencil));
  EXPECT_DOUBLE_EQ(own["flow"], 0.85);
  EXPECT_DOUBLE_EQ(own["spacingFrac"], 0.15);
}

// A width of 4 is a radius of 2, times the factor; the pen's, times the room its stamps
// keep for a tilted pen's width.
TEST_F(MetalCanvasBrushBridgeTest, TheScaleBecomesARadiusFactorAboveOne) {
  for (const auto& [scale, radius] :
       std::vector<std::pair<double, double>>{{0.5, 2}, {0, 2}, {std::nan(""), 2}, {2.6, 2 * 2.6}}) {
    B::applyForBrushId(QStringLiteral("vector.classic"), *controller, 0xFF000000, 4, scale);
    EXPECT_DOUBLE_EQ(sent()["baseRadius"], radius * baseDellaPennaSulMotore()) << scale;
    B::applyForBrushId(QStringLiteral("stamp.pencil6b"), *controller, 0xFF000000, 4, scale);
    EXPECT_DOUBLE_EQ(sent()["baseRadius"], radius) << scale;
  }
}

TEST_F(MetalCanvasBrushBridgeTest, KindsFollowTheTablesAndTheHost) {
  struct Case {
    const char* id;
    std::optional<bool> suMetal;
    bool running;
    GpuKind kind;
  };
  for (const Case& c : std::vector<Case>{
           {"stamp.pennino", true, true, GpuKind::technicalPen},
           {"stamp.pennino", false, false, GpuKind::pennino},
           {"stamp.pennino", std::nullopt, false, GpuKind::technicalPen},
           {"stamp.secchiello", std::nullopt, true, GpuKind::riempimento},
           {"stamp.watercolor", std::nullopt, true, GpuKind::acquerello},
           {"stamp.watercolor", std::nullopt, false, GpuKind::technicalPen},
           {"stamp.airbrush", std::nullopt, false, GpuKind::airbrush},
           {"pen.tip.rl7", std::nullopt, false, GpuKind::roundLiner},
           {"machine.tip.zz", std::nullopt, false, GpuKind::roundLiner},
           {"brush.import.x", std::nullopt, true, GpuKind::technicalPen},
       }) {
    hostRunning(c.running);
    EXPECT_EQ(B::kindForBrushId(QLatin1String(c.id), false, c.suMetal), c.kind) << c.id;
  }
  EXPECT_EQ(B::kindForBrushId(QStringLiteral("stamp.pennino"), true), GpuKind::eraser);
}

TEST_F(MetalCanvasBrushBridgeTest, PresetsAndIdsMapBothWays) {
  EXPECT_EQ(B::brushIdForPreset(DesignBrushPreset::pressureWidth), "vector.classic");
  EXPECT_EQ(B::brushIdForPreset(DesignBrushPreset::pennarelloPelle), "stamp.pennarello_pelle");
  EXPECT_EQ(B::brushIdForPreset(DesignBrushPreset::sfumino), "stamp.sfumino");
  // Every preset with a brush of its own comes back from its id.
  for (int i = static_cast<int>(DesignBrushPreset::lavaggio); i < kDesignBrushPresetCount; ++i) {
    const auto p = static_cast<DesignBrushPreset>(i);
    EXPECT_EQ(B::presetForBrushId(B::brushIdForPreset(p)), p) << i;
  }
  for (const DesignBrushPreset p : {DesignBrushPreset::pencil6B, DesignBrushPreset::airbrush})
    EXPECT_EQ(B::presetForBrushId(B::brushIdForPreset(p)), p);
  EXPECT_EQ(B::presetForBrushId(QStringLiteral("stamp.inker")), DesignBrushPreset::technicalLine);
  B::applyPreset(*controller, 0xFF000000, DesignBrushPreset::pencil6B, 2, 1);
  EXPECT_EQ(sent()["kind"], orv::nativeValue(GpuKind::pencil));
}

TEST_F(MetalCanvasBrushBridgeTest, NeedleTipsSendTheirFootprintAndNoStamp) {
  MetalBrushInputs in;
  in.pelle = 0.3;
  in.anni = 5;
  in.regolazioni = RegolazioniTratto{0.5, 2, 0.1, 0.1, 0.1};
  B::applyForBrushId(QStringLiteral("pen.tip.rl7"), *controller, 0xFF000000, 2, 2, in);
  const ImprontaAgo f = improntaAgo(TattooNeedlePreset::rl7, 2);
  const Json& s = sent();
  EXPECT_EQ(s["kind"], orv::nativeValue(GpuKind::roundLiner));
  EXPECT_DOUBLE_EQ(s["baseRadius"], f.radius * 2);
  EXPECT_EQ(s["needleCount"], f.needleCount);
  EXPECT_DOUBLE_EQ(s["pelle"], 0.3);
  EXPECT_DOUBLE_EQ(s["anni"], 5);
  // The channel's default stamp: the adjustments never reach a needle.
  EXPECT_EQ(controller->rememberedSettings().stamp, metal::MetalStampParams{});

  B::applyForBrushId(QStringLiteral("pen.tip.nessuno"), *controller, 0xFF000000, 2, 1, in);
  EXPECT_EQ(sent()["kind"], orv::nativeValue(GpuKind::roundLiner));
  EXPECT_DOUBLE_EQ(sent()["baseRadius"], 1);
  EXPECT_DOUBLE_EQ(sent()["pelle"], 0);
}

TEST_F(MetalCanvasBrushBridgeTest, ProjectSettingsOnlyForBrushesWithoutATunedPreset) {
  BrushEngineConfig config;
  config.spacing = 0.005;
  config.angleJitter = -0.3;
  config.flow = 1.5;
  config.sizeJitter = 2;
  const metal::MetalStampParams own =
      B::_stampParamsFor(GpuKind::technicalPen, QStringLiteral("brush.mine"), config);
  EXPECT_DOUBLE_EQ(own.spacingFrac, 0.01);
  EXPECT_DOUBLE_EQ(own.angleJitter, 0.3);
  EXPECT_DOUBLE_EQ(own.flow, 1);
  EXPECT_DOUBLE_EQ(own.sizeJitter, 1);
  const metal::MetalStampParams tuned =
      B::_stampParamsFor(GpuKind::pencil, QStringLiteral("stamp.pencil6b"), config);
  EXPECT_DOUBLE_EQ(tuned.flow, 0.85);
  EXPECT_DOUBLE_EQ(tuned.spacingFrac, 0.15);
}

TEST_F(MetalCanvasBrushBridgeTest, EraserFlowMakesTheOverlappingStampsEraseTheStrength) {
  EXPECT_NEAR(B::eraserFlowFor(false, 10, 0.5), 1 - std::pow(0.5, 1 / 25.0), 1e-12);
  EXPECT_NEAR(B::eraserFlowFor(false, 10, 0.5), 0.02735, 1e-5);
  EXPECT_NEAR(B::eraserFlowFor(true, 10, 0.5, 0.22), 0.1414, 1e-4);
  EXPECT_EQ(B::eraserFlowFor(false, 10, 1), 1);
  EXPECT_EQ(B::eraserFlowFor(false, 10, 0), 0.004);
  EXPECT_EQ(B::eraserFlowFor(false, 10, -3), 0.004);
}

TEST_F(MetalCanvasBrushBridgeTest, APlainEraserHasNoShapeMask) {
  for (const std::optional<QString>& id : {std::optional<QString>{}, std::optional<QString>{QString()},
                                           std::optional<QString>{"vector.classic"}}) {
    host->calls.clear();
    B::applyEraser(*controller, id, true, 5, 2, 0.5);
    EXPECT_EQ(host->methods(), std::vector<std::string>{"setBrushConfig"});
    EXPECT_EQ(sent()["kind"], orv::nativeValue(GpuKind::eraser));
    EXPECT_EQ(sent()["shapeMask"], 0.0);
    EXPECT_DOUBLE_EQ(sent()["spacingFrac"], 0.15);
    EXPECT_DOUBLE_EQ(sent()["edgeFade"], 1);
    EXPECT_DOUBLE_EQ(sent()["flow"], B::eraserFlowFor(false, 10, 0.5));
    EXPECT_EQ(sent()["r"], 255);
  }
}

TEST_F(MetalCanvasBrushBridgeTest, NothingIsSentWithoutACanvasOrAnEngine) {
  metal::MetalCanvasController none(host);
  B::applyForBrushId(QStringLiteral("vector.classic"), none, 0xFF000000, 2, 1);
  B::applyEraser(none, std::nullopt, false, 2, 1, 1);
  hostRunning(false);
  B::applyForBrushId(QStringLiteral("vector.classic"), *controller, 0xFF000000, 2, 1);
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(MetalCanvasBrushBridgeTest, ReplayConfigs) {
  MetalReplayBrushInputs eraser;
  eraser.eraser = true;
  eraser.eraserShapeBrushId = QStringLiteral("stamp.dryink");
  EXPECT_FALSE(B::replayConfigFor(QStringLiteral("vector.classic"), 0, 4, 1, eraser));
  eraser.eraserShapeBrushId = QStringLiteral("vector.classic");
  eraser.eraserStrength = 0.5;
  const auto plain = B::replayConfigFor(QStringLiteral("vector.classic"), 0, 5, 2, eraser);
  ASSERT_TRUE(plain);
  EXPECT_EQ(std::vector<int>({plain->r, plain->g, plain->b, plain->a}),
            std::vector<int>({255, 255, 255, 255}));
  EXPECT_DOUBLE_EQ(plain->stamp.flow, B::eraserFlowFor(false, 10, 0.5));

  hostRunning(false);
  EXPECT_FALSE(B::replayConfigFor(QStringLiteral("stamp.watercolor"), 0xFF000000, 4, 1));
  hostRunning(true);
  const auto watercolor = B::replayConfigFor(QStringLiteral("stamp.watercolor"), 0xFF204080, 4, 1);
  ASSERT_TRUE(watercolor);
  EXPECT_EQ(watercolor->kind, GpuKind::acquerello);
  EXPECT_DOUBLE_EQ(watercolor->stamp.flow, 0.7);
  EXPECT_EQ(std::vector<int>({watercolor->r, watercolor->g, watercolor->b}),
            std::vector<int>({0x20, 0x40, 0x80}));

  MetalReplayBrushInputs needle;
  needle.pelle = 0.4;
  needle.regolazioni = RegolazioniTratto{0.5, 1, 0, 0, 0};
  const auto rl = B::replayConfigFor(QStringLiteral("pen.tip.rl5"), 0xFF000000, 2, 1, needle);
  ASSERT_TRUE(rl);
  EXPECT_DOUBLE_EQ(rl->baseRadius, improntaAgo(TattooNeedlePreset::rl5, 2).radius);
  EXPECT_DOUBLE_EQ(rl->pelle, 0.4);
  EXPECT_DOUBLE_EQ(rl->stamp.flow, 0);

  const auto adjusted = B::replayConfigFor(QStringLiteral("stamp.pencil6b#mio3"), 0xFF000000, 2, 1, needle);
  ASSERT_TRUE(adjusted);
  EXPECT_DOUBLE_EQ(adjusted->stamp.flow, 0.425);
  EXPECT_DOUBLE_EQ(adjusted->pelle, 0);
}

TEST_F(MetalCanvasBrushBridgeTest, ReplaySettingsComeFromTheProjectThenTheRegistry) {
  auto brush = std::make_shared<StampBrush>();
  brush->id = QStringLiteral("brush.regtest");
  brush->spacing = 0.3;
  BrushRegistry::instance().registerBrush(brush);
  QHash<QString, BrushEngineConfig> project;
  EXPECT_DOUBLE_EQ(B::resolveReplayBrushConfig(QStringLiteral("brush.regtest"), project)->spacing, 0.3);
  BrushEngineConfig own;
  own.spacing = 0.5;
  project.insert(QStringLiteral("brush.regtest"), own);
  EXPECT_DOUBLE_EQ(B::resolveReplayBrushConfig(QStringLiteral("brush.regtest"), project)->spacing, 0.5);
  EXPECT_FALSE(B::resolveReplayBrushConfig(QStringLiteral("brush.nobody"), {}));
  EXPECT_FALSE(B::resolveReplayBrushConfig(QString(), project));
  EXPECT_FALSE(B::resolveReplayBrushConfig(QStringLiteral("stamp.pencil6b"), project));
  BrushRegistry::instance().removeById(QStringLiteral("brush.regtest"));
  EXPECT_EQ(B::replayBrushIdFor(QString()), "vector.classic");
  EXPECT_EQ(B::replayBrushIdFor(std::nullopt), "vector.classic");
  EXPECT_EQ(B::replayBrushIdFor(QStringLiteral("stamp.sumi")), "stamp.sumi");
}

TEST_F(MetalCanvasBrushBridgeTest, MeasuresAndSkippedBrushesStayOffTheEngine) {
  DrawStroke stroke;
  stroke.points = {StrokePoint(QPointF(1, 1))};
  stroke.brushId = QStringLiteral("stamp.sfumino");
  EXPECT_FALSE(B::nonSullaGpu(stroke));
  hostRunning(false);
  EXPECT_TRUE(B::nonSullaGpu(stroke));
  EXPECT_TRUE(B::saltaIlRidisegno(QStringLiteral("stamp.secchiello")));
  hostRunning(true);
  stroke.isMeasureQuote = true;
  EXPECT_TRUE(B::nonSullaGpu(stroke));
}

}  // namespace
}  // namespace orv::ui
