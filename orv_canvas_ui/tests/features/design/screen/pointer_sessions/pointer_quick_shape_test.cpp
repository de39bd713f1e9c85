#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;
using testing::kMs;

using testing::kPen;

// A straight pen stroke from `from` to `to` that rests at its end until the hold fires.
void heldStroke(PointerCanvas& c, QPointF from, QPointF to) {
  c.down(1, from, kPen);
  for (int i = 1; i <= 10; ++i) c.move(1, from + (to - from) * (i / 10.0), kPen);
  c.timers.advance(1600 * kMs);
}

TEST(PointerUpQuickShape, AHeldStrokeGoesOnTrialUncommitted) {
  PointerCanvas c;
  heldStroke(c, {0, 0}, {120, 0});
  ASSERT_TRUE(c.state._quickShapeArmed) << "the hold fired while the pen rested";
  c.up(1, {120, 0}, kPen);
  ASSERT_TRUE(c.state._quickShapeTrial);
  EXPECT_EQ(c.state._quickShapeTrial->kind, QuickShapeKind::line);
  EXPECT_FALSE(c.state._liveStroke);
  EXPECT_FALSE(c.state._drawingPointerId);
  EXPECT_FALSE(c.state._quickShapeArmed);
  EXPECT_EQ(c.committed(), 0u);
  EXPECT_FALSE(c.state._history.canUndo());
  EXPECT_FALSE(c.state._quickShapeChoices.empty());
  ASSERT_TRUE(c.state._quickShapeHandStroke) << "the drawn stroke is offered by hand";
  EXPECT_GE(c.state._quickShapeHandStroke->points.size(), 2u);
}

TEST(PointerUpQuickShape, AStrokeThatNeverRestsIsCommittedAsDrawn) {
  PointerCanvas c;
  c.drag(1, {0, 0}, {120, 0}, kPen);
  EXPECT_FALSE(c.state._quickShapeTrial);
  EXPECT_EQ(c.committed(), 1u);
}

TEST(PointerDownQuickShape, ATapBesideTheTrialCommitsItAndBeginsANewStroke) {
  PointerCanvas c;
  heldStroke(c, {0, 0}, {120, 0});
  c.up(1, {120, 0}, kPen);
  ASSERT_TRUE(c.state._quickShapeTrial);
  c.down(2, {60, 200}, kPen);
  EXPECT_FALSE(c.state._quickShapeTrial);
  EXPECT_EQ(c.committed(), 1u) << "the shape";
  EXPECT_TRUE(c.state._liveStroke) << "the same tap begins a stroke";
  c.move(2, {90, 200}, kPen);
  c.up(2, {90, 200}, kPen);
  EXPECT_EQ(c.committed(), 2u);
  DesignScreenLayersMgmt(c.state)._undoLast();
  DesignScreenLayersMgmt(c.state)._undoLast();
  EXPECT_EQ(c.committed(), 0u) << "a step each";
}

TEST(PointerDownQuickShape, AHandleInReachIsDraggedAndNothingIsCommitted) {
  PointerCanvas c;
  heldStroke(c, {0, 0}, {120, 0});
  c.up(1, {120, 0}, kPen);
  ASSERT_TRUE(c.state._quickShapeTrial);
  const QPointF end = c.state._quickShapeTrial->controlPoints.back();
  c.down(2, end + QPointF(0, 20), kPen);
  EXPECT_EQ(c.state._quickShapeHandle, static_cast<int>(c.state._quickShapeTrial->controlPoints.size()) - 1)
      << "within 26 px at scale 1";
  EXPECT_FALSE(c.state._liveStroke);
  c.move(2, end + QPointF(0, 60), kPen);
  EXPECT_NE(c.state._quickShapeTrial->controlPoints.back(), end);
  c.up(2, end + QPointF(0, 60), kPen);
  EXPECT_FALSE(c.state._quickShapeHandle);
  EXPECT_FALSE(c.state._drawingPointerId);
  ASSERT_TRUE(c.state._quickShapeTrial) << "still on trial";
  EXPECT_EQ(c.committed(), 0u);
}

TEST(PointerDownQuickShape, OfTwoHandlesInReachTheEarlierWins) {
  PointerCanvas c;
  c.state._quickShapeTrial = QuickShapeGeometry{QuickShapeKind::line, {{0, 0}, {10, 0}}, 4, false};
  c.state._viewport().transformController().setValue(
      ViewMatrix{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  DesignScreenStrokeGesture g(c.state);
  EXPECT_EQ(g._quickShapeHitHandle({5, 0}), 0);
  EXPECT_EQ(g._quickShapeHitHandle({10, 12.9}), 1) << "13 scene units at scale 2";
  EXPECT_FALSE(g._quickShapeHitHandle({10, 13.1}));
}

}  // namespace
}  // namespace orv::ui
