#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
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
