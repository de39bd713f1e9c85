#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

TEST(DesignScreenBridgeSelectionSync, WritesTheSnapshotInPlaceAndRaisesTheEpoch) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  CanvasStateAccessors a(state);
  const auto bridge = app.container.read(designScreenBridgeProvider);
  a._symmetryVertical(true);
  a._symmetryAxes(6);
  a._symmetryEditMode(true);
  state._selectUniform = false;
  state._rulerMode = true;
  state._measureShapeMode = MeasureShapeMode::arc;
  state._modellingSize = 120;
  state._guideProspettiva.setValue(GuideProspettiva(ModoProspettiva::duePunti, {}, true));
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();

  EXPECT_EQ(app.container.read(designScreenBridgeProvider), bridge);  // the same object
  EXPECT_TRUE(bridge->symmetryVertical);
  EXPECT_FALSE(bridge->symmetryHorizontal);
  EXPECT_EQ(bridge->symmetryAxes, 6);
  EXPECT_TRUE(bridge->symmetryRadial);
  EXPECT_TRUE(bridge->symmetryEditMode);
  EXPECT_FALSE(bridge->selectUniformEnabled);
  EXPECT_TRUE(bridge->measuresRulerActive);
  EXPECT_EQ(bridge->measureShapeMode, MeasureShapeMode::arc);
  EXPECT_EQ(bridge->modellaSize, 120);
  EXPECT_TRUE(bridge->perspectiveActive);
  EXPECT_FALSE(bridge->deformationGridActive);
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), 1);

  a._symmetryAxes(1);
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  EXPECT_FALSE(bridge->symmetryRadial);
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), 2);
}

// A selected image on a floating sheet: the rail attaches to the middle of its turned right
// edge, on the sheet that owns it.
TEST(DesignScreenBridgeSelectionSync, ASelectedImageIsPublishedWhereItStandsOnItsOwnSheet) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  CanvasStateAccessors a(state);
  auto editor = std::make_shared<DesignCanvasSheet>();
  editor->frameSize = QSizeF(1000, 1000);
  auto floating = std::make_shared<DesignCanvasSheet>();
  floating->sceneOrigin = QPointF(5000, 200);
  floating->frameSize = QSizeF(300, 300);
  a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector{editor, floating}));
  state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(40, 60);
  image->size = QSizeF(100, 50);
  image->rotation = std::numbers::pi / 2;
  image->aiJobId = QStringLiteral("job-7");
  (*floating->layers)[0]->images.push_back(image);
  a._selectedImageId(image->id);

  DesignScreenBridge bridge;
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::image);
  EXPECT_EQ(bridge.selectionImageId, image->id);
  EXPECT_EQ(bridge.selectionImageRect, QRectF(5040, 260, 100, 50));
  EXPECT_DOUBLE_EQ(bridge.selectionImageRotation, std::numbers::pi / 2);
  EXPECT_EQ(bridge.selectionAiJobId, QStringLiteral("job-7"));
  EXPECT_FALSE(bridge.selectionOverImage) << "the image itself is selected";
  // The right edge's middle (140, 85) turned a quarter about the centre (90, 85).
  ASSERT_TRUE(bridge.railSceneAnchor);
  EXPECT_NEAR(bridge.railSceneAnchor->x(), 5090, 1e-9);
  EXPECT_NEAR(bridge.railSceneAnchor->y(), 335, 1e-9);
  EXPECT_DOUBLE_EQ(bridge.railAngle, std::numbers::pi / 2);
  EXPECT_EQ(bridge.railHeight, 50);
  EXPECT_FALSE(bridge.railOutsideSheets);

  // Without an id of its own, the image is known by the recorded origin of its address.
  image->aiJobId.reset();
  image->url = QStringLiteral("https://r/x.png");
  AiJobsRecord::of(state)->_aiOrigins.put(
      *image->url, AiOrigineRisultato{.jobId = QStringLiteral("job-9"), .imageUrl = *image->url});
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionAiJobId, QStringLiteral("job-9"));

  // An image that is gone keeps the rail where it was and refers to no image.
  (*floating->layers)[0]->images.clear();
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::image);
  EXPECT_FALSE(bridge.selectionImageId);
  EXPECT_FALSE(bridge.selectionImageRect);
  EXPECT_EQ(bridge.selectionImageRotation, 0);
  EXPECT_FALSE(bridge.selectionAiJobId);
  EXPECT_NEAR(bridge.railSceneAnchor->x(), 5090, 1e-9);

  a._selectedImageId(std::nullopt);
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::none);
  EXPECT_FALSE(bridge.railSceneAnchor);
}

// A marquee on the active layer that took one image: the selection refers to that image
// though no image is selected, and the kind comes from the layer bounds.
TEST(DesignScreenBridgeSelectionSync, AMarqueeOverOneImageRefersToItWithoutSelectingIt) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  CanvasStateAccessors a(state);
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->frameSize = QSizeF(1000, 1000);
  a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector{sheet}));
  state._doc().motherZoneSheetIndices = {{WorkspaceMegaSection::editor, 0}};
  const DesignLayerPtr layer = (*sheet->layers)[0];
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(10, 20);
  image->size = QSizeF(30, 40);
  auto other = std::make_shared<ImageElement>();
  layer->images = {other, image};
  a._docActiveLayerIdx(0);
  a._selectedLayerBounds(QRectF(0, 0, 100, 100));
  const auto marquee = [](const QString& layerId, std::vector<QString> images) {
    SelezioneRettangolo selection;
    selection.layerId = layerId;
    selection.immagini = std::move(images);
    return selection;
  };
  state._selezioneRett = marquee(layer->id, {image->id});

  DesignScreenBridge bridge;
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::layer);
  EXPECT_TRUE(bridge.selectionOverImage);
  EXPECT_EQ(bridge.selectionImageId, image->id);
  EXPECT_FALSE(bridge.selectionAiJobId);

  // A marquee that took two images, or one of another layer, stands for none.
  state._selezioneRett = marquee(layer->id, {image->id, other->id});
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_FALSE(bridge.selectionOverImage);
  EXPECT_FALSE(bridge.selectionImageId);
  state._selezioneRett = marquee(QStringLiteral("elsewhere"), {image->id});
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_FALSE(bridge.selectionOverImage);
}

TEST(DesignScreenBridgeSelectionSync, TransformModesAndShapingReachTheBridgeWithTheirCommands) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  const auto bridge = app.container.read(designScreenBridgeProvider);
  struct Case {
    bool uniform, distort, free;
  } const cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    state._selectUniform = c.uniform;
    state._meshDeformEnabled = c.distort;
    DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
    EXPECT_EQ(bridge->selectUniformEnabled, c.uniform);
    EXPECT_EQ(bridge->meshDeformEnabled, c.distort);
    EXPECT_EQ(bridge->selezioneLibera, c.free) << c.uniform << c.distort;
  }

  ASSERT_TRUE(bridge->setMeshDeformEnabled);
  bridge->setMeshDeformEnabled(true);
  EXPECT_TRUE(bridge->meshDeformEnabled) << "the switch publishes";
  EXPECT_FALSE(bridge->selectUniformEnabled);

  // Shaping: the brush is kept within its bounds and each given part alone changes.
  state._gestoModella = GestoModella::gonfia;
  state._imageWarpGrigliaNotifier.setValue(
      std::make_shared<const GrigliaDeformazione>(GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 10, 10))));
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  EXPECT_EQ(bridge->modellaGesture, GestoModella::gonfia);
  EXPECT_TRUE(bridge->deformationGridActive);
  struct Brush {
    std::optional<double> size, strength;
    double wantSize, wantStrength;
  } const brushes[] = {{2.0, std::nullopt, 8, 0.3},
                       {900.0, 1.5, 400, 1},
                       {std::nullopt, -1.0, 400, 0},
                       {120.0, 0.5, 120, 0.5}};
  for (const Brush& b : brushes) {
    bridge->setModellaBrush(b.size, b.strength);
    EXPECT_EQ(bridge->modellaSize, b.wantSize);
    EXPECT_EQ(bridge->modellaStrength, b.wantStrength);
  }
  // Clearing the warp drops the grid and the gesture and publishes.
  bridge->clearImageWarp();
  EXPECT_FALSE(bridge->deformationGridActive);
  EXPECT_FALSE(bridge->modellaGesture);

  EXPECT_FALSE(bridge->selezioneHaTesti);
  SelezioneRettangolo marquee;
  marquee.testi = {QStringLiteral("t1")};
  state._selezioneRett = marquee;
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  EXPECT_TRUE(bridge->selezioneHaTesti);
}

// Uniform, free and distort are switched from the bridge; uniform and distort are never on
// together, and going free drops a warp in progress.
TEST(DesignScreenBridgeSelectionSync, TheUniformAndFreeSwitchesOfTheBridgeKeepTheModesApart) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  const auto bridge = app.container.read(designScreenBridgeProvider);
  enum class Call { uniformOn, uniformOff, freeOn, freeOff };
  struct Case {
    const char* name;
    bool uniform, distort;
    Call call;
    bool wantUniform, wantDistort;
  } const cases[] = {
      {"uniform on ends distort", false, true, Call::uniformOn, true, false},
      {"uniform off alone keeps uniform without distort", true, false, Call::uniformOff, true, false},
      {"uniform off alone under distort", false, true, Call::uniformOff, false, true},
      {"free leaves both off", true, false, Call::freeOn, false, false},
      {"free ends distort too", false, true, Call::freeOn, false, false},
      {"not free is uniform", false, false, Call::freeOff, true, false},
  };
  for (const Case& c : cases) {
    state._selectUniform = c.uniform;
    state._meshDeformEnabled = c.distort;
    state._imageWarpQuad = ImageWarpQuad::fromRect(QRectF(0, 0, 10, 10), 0);
    switch (c.call) {
      case Call::uniformOn:
        bridge->setSelectUniformEnabled(true);
        break;
      case Call::uniformOff:
        bridge->setSelectUniformEnabled(false);
        break;
      case Call::freeOn:
        bridge->impostaLibera(true);
        break;
      case Call::freeOff:
        bridge->impostaLibera(false);
        break;
    }
    EXPECT_EQ(bridge->selectUniformEnabled, c.wantUniform) << c.name;
    EXPECT_EQ(bridge->meshDeformEnabled, c.wantDistort) << c.name;
    EXPECT_EQ(bridge->selezioneLibera, !c.wantUniform && !c.wantDistort) << c.name;
    EXPECT_EQ(state._imageWarpQuad.has_value(), c.call != Call::freeOn) << c.name;
  }
}

TEST(DesignScreenBridgeSelectionSync, AHeadlessScreenPublishesNothing) {
  DesignScreenState state{DesignScreenServices{}};
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();  // must not throw
  AppContainer app;
  DesignScreenState mounted(designScreenServicesOf(app.container));
  app.container.dispose();
  DesignScreenBridgeSelectionSync(mounted)._syncUnifiedSelectionBridge();
}

}  // namespace
}  // namespace orv::ui
