#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_publication.h"
#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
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
  (*floating->layers)[0]->images.push_back(image);
  a._selectedImageId(image->id);

  DesignScreenBridge bridge;
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::image);
  EXPECT_EQ(bridge.selectionImageId, image->id);
  // The right edge's middle (140, 85) turned a quarter about the centre (90, 85).
  ASSERT_TRUE(bridge.railSceneAnchor);
  EXPECT_NEAR(bridge.railSceneAnchor->x(), 5090, 1e-9);
  EXPECT_NEAR(bridge.railSceneAnchor->y(), 335, 1e-9);
  EXPECT_DOUBLE_EQ(bridge.railAngle, std::numbers::pi / 2);
  EXPECT_EQ(bridge.railHeight, 50);
  EXPECT_FALSE(bridge.railOutsideSheets);

  // An image that is gone keeps the rail where it was and refers to no image.
  (*floating->layers)[0]->images.clear();
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::image);
  EXPECT_FALSE(bridge.selectionImageId);
  EXPECT_NEAR(bridge.railSceneAnchor->x(), 5090, 1e-9);

  a._selectedImageId(std::nullopt);
  DesignScreenBridgePublication(state)._publishRail(bridge);
  EXPECT_EQ(bridge.selectionKind, UnifiedSelectionBridgeKind::none);
  EXPECT_FALSE(bridge.railSceneAnchor);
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
