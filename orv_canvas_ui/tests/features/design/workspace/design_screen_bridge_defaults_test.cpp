#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

namespace orv::ui {
namespace {

// What the workspace shows before any editor has published.
TEST(DesignScreenBridgeDefaults, AFreshBridgeHoldsTheValuesReadersSeeBeforeAnyEditor) {
  const DesignScreenBridge bridge;
  EXPECT_TRUE(bridge.blowoutSimulation) << "blowout is simulated unless the pen flag says otherwise";
  EXPECT_TRUE(bridge.railOutsideSheets);
  EXPECT_EQ(bridge.stencilLineThickness, 0.5);
  EXPECT_EQ(bridge.stencilShadows, 0.35);
  EXPECT_EQ(bridge.textFontFamily, QStringLiteral("Roboto"));
  EXPECT_EQ(bridge.textFontSize, 24.0);
  EXPECT_EQ(bridge.textLetterSpacing, 0.0);
  EXPECT_EQ(bridge.textAlign, TextAlign::start);
  EXPECT_EQ(bridge.textMode, TextElementMode::normal);
  EXPECT_EQ(bridge.textCircularRadius, 80.0);
  EXPECT_FALSE(bridge.editingText);
  EXPECT_FALSE(bridge.modellaGesture);
  EXPECT_FALSE(bridge.selectionOverImage);
  EXPECT_FALSE(bridge.freeSelection);
  EXPECT_FALSE(bridge.clipboardHasContent);
}

TEST(DesignScreenBridgeDefaults, EachBridgeMakesItsOwnNotifiersHoldingTheirStartValues) {
  const DesignScreenBridge a;
  const DesignScreenBridge b;
  ASSERT_TRUE(a.zoneSizeRevision && a.drawingTextLine && a.zonePaintLayer && a.zonePaintActive &&
              a.aiWaitPillPosition);
  EXPECT_EQ(a.zoneSizeRevision->value(), 0);
  EXPECT_FALSE(a.drawingTextLine->value());
  EXPECT_FALSE(a.zonePaintLayer->value());
  EXPECT_FALSE(a.zonePaintActive->value());
  EXPECT_FALSE(a.aiWaitPillPosition->value());
  // A reader listening to one bridge hears nothing of another.
  EXPECT_NE(a.zoneSizeRevision, b.zoneSizeRevision);
  EXPECT_NE(a.drawingTextLine, b.drawingTextLine);
  EXPECT_NE(a.zonePaintLayer, b.zonePaintLayer);
}

}  // namespace
}  // namespace orv::ui
