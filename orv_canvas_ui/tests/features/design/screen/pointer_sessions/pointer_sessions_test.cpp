#include <gtest/gtest.h>

#include <memory>

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_down_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_move_session.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_up_session.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;
using testing::kMs;

TEST(PointerDown, PalmRejectionByContactRadius) {
  struct Case {
    double radius;
    bool palmRejection;
    bool inks;
  };
  for (const Case& c :
       {Case{26.0, true, true}, Case{26.1, true, false}, Case{26.1, false, true}, Case{40.0, false, true}}) {
    PointerCanvas canvas;
    canvas.state._palmRejection = c.palmRejection;
    canvas.down(1, {10, 10}, PointerDeviceKind::touch, c.radius);
    EXPECT_EQ(bool(canvas.state._liveStroke), c.inks) << c.radius << " " << c.palmRejection;
    EXPECT_EQ(canvas.registered(1), c.inks) << "a rejected palm is never registered";
    // Its up finds no state.
    canvas.up(1, {10, 10});
    EXPECT_EQ(canvas.committed(), c.inks ? 1u : 0u);
  }
}

TEST(PointerDown, APointerPressedOnWorkspaceChromeNeverDrawsAndIsNeverRegistered) {
  for (const PointerDeviceKind kind :
       {PointerDeviceKind::touch, PointerDeviceKind::stylus, PointerDeviceKind::mouse}) {
    PointerCanvas canvas;
    const auto bridge = canvas.app.container.read(designScreenBridgeProvider);
    bridge->notifyChromePointerDown(7);
    canvas.drag(7, {10, 10}, {80, 10}, kind);
    EXPECT_FALSE(canvas.state._liveStroke);
    EXPECT_FALSE(canvas.registered(7));
    EXPECT_EQ(canvas.committed(), 0u);
    // Once the chrome lets it go, a pointer is the canvas's like any other.
    bridge->clearChromePointer(7);
    canvas.drag(8, {10, 20}, {80, 20}, kind);
    EXPECT_EQ(canvas.committed(), 1u);
  }
}

TEST(PointerDown, APenSoonAfterAFingerStrokeCancelsItAsAPalm) {
  for (std::int64_t lateMs : {150, 151}) {
    PointerCanvas canvas;
    canvas.down(1, {10, 10});
    canvas.timers.advance(lateMs * kMs);
    canvas.down(2, {200, 200}, PointerDeviceKind::stylus);
    if (lateMs == 150) {
      EXPECT_EQ(canvas.state._drawingPointerId, 2) << "the pen starts its own stroke";
      canvas.up(2, {200, 200}, PointerDeviceKind::stylus);
      canvas.up(1, {10, 10});
      EXPECT_EQ(canvas.committed(), 1u) << "only the pen's stroke is kept";
      EXPECT_EQ(canvas.layer->strokes[0]->points[0].position(), QPointF(200, 200));
    } else {
      EXPECT_EQ(canvas.state._drawingPointerId, 1) << "the finger stroke goes on";
    }
  }
}

TEST(PointerDown, AfterAPenALoneFingerIsParkedButAMouseDraws) {
  PointerCanvas canvas;
  canvas.drag(1, {0, 0}, {50, 0}, PointerDeviceKind::stylus);
  ASSERT_EQ(canvas.committed(), 1u);
  canvas.down(2, {10, 10});
  EXPECT_FALSE(canvas.state._liveStroke);
  EXPECT_TRUE(canvas.registered(2)) << "parked fingers still navigate";
  canvas.up(2, {10, 10});
  canvas.drag(3, {0, 20}, {60, 20}, PointerDeviceKind::mouse);
  EXPECT_EQ(canvas.committed(), 2u);
}

TEST(PointerDown, ASecondFingerTearsAFingerStrokeDownAndNavigates) {
  PointerCanvas canvas;
  canvas.down(1, {10, 10});
  canvas.move(1, {40, 10});
  canvas.down(2, {100, 10});
  EXPECT_FALSE(canvas.state._liveStroke);
  EXPECT_TRUE(canvas.state._twoFingerNavActive);
  const ViewMatrix before = canvas.state._viewport().matrix();
  canvas.move(2, {150, 40});
  EXPECT_NE(canvas.state._viewport().matrix(), before) << "the fingers move the view";
  canvas.up(2, {150, 40});
  canvas.up(1, {40, 10});
  EXPECT_EQ(canvas.committed(), 0u);
  EXPECT_FALSE(canvas.state._history.canUndo()) << "a torn-down finger stroke leaves no step";
}

TEST(PointerDown, APenStrokeGoesOnUnderTwoNavigatingFingers) {
  PointerCanvas canvas;
  canvas.down(1, {10, 10}, PointerDeviceKind::stylus);
  canvas.move(1, {30, 10}, PointerDeviceKind::stylus);
  canvas.down(2, {300, 300});
  canvas.down(3, {400, 300});
  EXPECT_TRUE(canvas.state._twoFingerNavActive);
  const size_t before = canvas.state._liveStroke->points.size();
  canvas.move(3, {420, 320});
  canvas.move(1, {60, 10}, PointerDeviceKind::stylus);
  EXPECT_GT(canvas.state._liveStroke->points.size(), before);
  canvas.up(1, {60, 10}, PointerDeviceKind::stylus);
  EXPECT_EQ(canvas.committed(), 1u);
}

TEST(PointerDown, AThirdFingerSoonAfterTheFirstPutsTheViewBack) {
  for (std::int64_t thirdAtMs : {300, 500}) {
    PointerCanvas canvas;
    const ViewMatrix start = canvas.state._viewport().matrix();
    canvas.down(1, {100, 100});
    canvas.down(2, {200, 100});
    canvas.move(2, {260, 140});
    ASSERT_NE(canvas.state._viewport().matrix(), start);
    canvas.timers.advance(thirdAtMs * kMs - 8 * kMs);
    canvas.down(3, {150, 200});
    EXPECT_EQ(canvas.state._viewport().matrix() == start, thirdAtMs < 400) << thirdAtMs;
  }
}

TEST(PointerDown, AnInvertedStylusErasesThenTheToolReturns) {
  PointerCanvas canvas;
  canvas.drag(1, {0, 0}, {50, 0}, PointerDeviceKind::invertedStylus);
  ASSERT_EQ(canvas.committed(), 1u);
  EXPECT_TRUE(canvas.layer->strokes[0]->isEraser);
  EXPECT_EQ(canvas.a._tool(), DrawTool::pen);
  // With the eraser already chosen nothing is saved to return to.
  canvas.a._tool(DrawTool::eraser);
  canvas.down(2, {0, 0}, PointerDeviceKind::invertedStylus);
  EXPECT_FALSE(canvas.state._toolBeforeInvertedStylus);
}

TEST(PointerMove, AMoveUnderTheMinimumAddsNoPointButAdvancesTheStabiliser) {
  PointerCanvas canvas;
  canvas.down(1, {10, 10}, PointerDeviceKind::stylus);
  canvas.move(1, {10.5, 10}, PointerDeviceKind::stylus);
  EXPECT_EQ(canvas.state._liveStroke->points.size(), 1u);
  EXPECT_EQ(canvas.state._lastStabilizerTime, canvas.timers.nowMicros());
  canvas.move(1, {30, 10}, PointerDeviceKind::stylus);
  EXPECT_GT(canvas.state._liveStroke->points.size(), 1u);
}

TEST(PointerMove, AMoveThatOwnsNoGestureOnlyUpdatesTheBookkeeping) {
  PointerCanvas canvas;
  canvas.a._tool(DrawTool::pan);
  canvas.state._twoFingerPanEnabled = false;
  canvas.down(1, {10, 10});
  canvas.move(1, {13, 14});
  EXPECT_EQ(canvas.state._pointerViewportPositions[1], QPointF(13, 14));
  EXPECT_DOUBLE_EQ(canvas.state._clusterMaxTravel, 5.0);
  EXPECT_FALSE(canvas.state._liveStroke);
}

TEST(PointerMove, FourFingersFireCopyOrPasteOnceBeyondForty) {
  struct Case {
    double startHalfWidth;
    double endHalfWidth;
    bool fires;
  };
  for (const Case& c :
       {Case{100, 50, true}, Case{100, 170, true}, Case{100, 125, false}, Case{5, 80, false}}) {
    PointerCanvas canvas;
    canvas.a._tool(DrawTool::pan);
    const QPointF centre(500, 500);
    const QPointF corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) canvas.down(i + 1, centre + corners[i] * c.startHalfWidth);
    for (int i = 0; i < 4; ++i) canvas.move(i + 1, centre + corners[i] * c.endHalfWidth);
    EXPECT_EQ(canvas.state._fourFingerFired, c.fires) << c.startHalfWidth << " -> " << c.endHalfWidth;
  }
}

// Two or three fingers tapped together, and what their last lift does with the history.
struct TapCase {
  const char* name;
  int fingers;
  std::int64_t holdMs;
  double travel;
  bool zoom;
  int expectedUndos;
  int expectedRedos;
};

TEST(PointerUp, WorkspaceTapsUndoAndRedo) {
  const TapCase cases[] = {
      {"two fingers undo", 2, 200, 0, false, 1, 0}, {"three fingers redo", 3, 200, 0, false, 0, 1},
      {"held 400 ms", 2, 400, 0, false, 0, 0},      {"travelled 14 px", 2, 200, 14, false, 0, 0},
      {"travelled 13 px", 2, 200, 13, false, 1, 0}, {"zoomed the view", 2, 200, 0, true, 0, 0},
  };
  for (const TapCase& c : cases) {
    PointerCanvas canvas;
    canvas.a._tool(DrawTool::pan);
    int undos = 0, redos = 0;
    canvas.state._history.commit([&] { ++undos; }, [&] { ++redos; });
    canvas.state._history.commit([&] { ++undos; }, [&] { ++redos; });
    canvas.state._history.undo();
    undos = 0;
    // Fingers that travel would move the view; without navigation the travel alone decides.
    if (c.travel > 0) canvas.state._twoFingerPanEnabled = false;
    for (int i = 1; i <= c.fingers; ++i) canvas.down(i, {100.0 * i, 100});
    canvas.timers.advance(c.holdMs * kMs - (c.travel > 0 ? 8 * kMs : 0));
    if (c.travel > 0) canvas.move(1, {100 + c.travel, 100});
    if (c.zoom) {
      ViewMatrix m = canvas.state._viewport().matrix();
      m[0] = m[5] = 1.02;
      canvas.state._viewport().transformController().setValue(m);
    }
    for (int i = 1; i <= c.fingers; ++i) canvas.up(i, {100.0 * i, 100});
    EXPECT_EQ(undos, c.expectedUndos) << c.name;
    EXPECT_EQ(redos, c.expectedRedos) << c.name;
    EXPECT_TRUE(canvas.state._activePointerIds.empty()) << c.name;
    EXPECT_EQ(canvas.state._clusterMaxFingers, 0) << c.name;
  }
}

TEST(PointerUp, APenAndAFingerLiftedTogetherFireNothing) {
  PointerCanvas canvas;
  canvas.a._tool(DrawTool::pan);
  int undos = 0;
  canvas.state._history.commit([&] { ++undos; }, [] {});
  canvas.down(1, {100, 100}, PointerDeviceKind::stylus);
  canvas.down(2, {200, 100});
  canvas.up(1, {100, 100}, PointerDeviceKind::stylus);
  canvas.up(2, {200, 100});
  EXPECT_EQ(undos, 0);
}

TEST(PointerUp, ThreeFingersSwipingDownRunTheSwipeActionNotATap) {
  for (double dy : {41.0, 40.0, -60.0}) {
    PointerCanvas canvas;
    canvas.a._tool(DrawTool::pan);
    ASSERT_TRUE(canvas.app.container.notifier(workspaceGestureBindingsProvider)
                    ->setTrigger(WorkspaceGestureAction::undo, WorkspaceGestureTrigger::threeFingerSwipeDown)
                    .ok());
    int undos = 0, redos = 0;
    canvas.state._history.commit([&] { ++undos; }, [&] { ++redos; });
    for (int i = 1; i <= 3; ++i) canvas.down(i, {100.0 * i, 100});
    for (int i = 1; i <= 3; ++i) canvas.move(i, {100.0 * i, 100 + dy});
    for (int i = 1; i <= 3; ++i) canvas.up(i, {100.0 * i, 100 + dy});
    EXPECT_EQ(undos, dy > 40 ? 1 : 0) << dy;
  }
}

TEST(PointerCancel, ClearsThePointersSlotsAndFiresNoGesture) {
  PointerCanvas canvas;
  int undos = 0;
  canvas.state._history.commit([&] { ++undos; }, [] {});
  canvas.down(1, {10, 10}, PointerDeviceKind::stylus);
  canvas.move(1, {40, 10}, PointerDeviceKind::stylus);
  canvas.state._imageCornerResizePointer = 1;
  CanvasPointerCoreHelpers(canvas.state)
      ._onPointerCancel(canvas.event(1, {40, 10}, PointerDeviceKind::stylus));
  EXPECT_FALSE(canvas.state._liveStroke);
  EXPECT_FALSE(canvas.state._drawingPointerId);
  EXPECT_FALSE(canvas.state._imageCornerResizePointer);
  EXPECT_TRUE(canvas.state._activePointerIds.empty());
  EXPECT_TRUE(canvas.state._penPointerIds.empty());
  EXPECT_FALSE(canvas.state._clusterStartedAt);
  EXPECT_EQ(canvas.committed(), 0u);

  // Two fingers cancelled fire no tap either.
  canvas.a._tool(DrawTool::pan);
  canvas.down(2, {100, 100});
  canvas.down(3, {200, 100});
  for (int id : {2, 3})
    CanvasPointerCoreHelpers(canvas.state)
        ._onPointerCancel(canvas.event(id, {100, 100}, PointerDeviceKind::touch));
  EXPECT_EQ(undos, 0);
}

// A cancel of a machine-ink gesture whose hits are drawn but whose live stroke is gone keeps
// those hits on the layer as a machine stroke, without an undo step; a cancel with the live
// stroke still there drops the stroke and its hits, and so does any other ink.
TEST(PointerCancel, AMachineInkGestureWithoutItsLiveStrokeKeepsItsHits) {
  struct Case {
    const char* name;
    bool machineInk;
    bool liveStrokeGone;
    int cancelled;
    bool kept;
  } cases[] = {
      {"machine ink, live stroke gone", true, true, 1, true},
      {"machine ink, live stroke there", true, false, 1, false},
      {"machine ink, another pointer cancelled", true, true, 9, false},
      {"needle sampler ink, live stroke gone", false, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerCanvas canvas;
    canvas.state._penUsesMachineSamplerFlag = true;
    if (c.machineInk) {
      canvas.a._tool(DrawTool::machine);
      canvas.state._machineSimulationOn = true;
      canvas.state._machineSettings = std::make_shared<TattooMachineSettings>();
    } else {
      canvas.a._brushId(QStringLiteral("pen.tip.rl3"));
    }
    ASSERT_EQ(canvas.a._useMachineInk(), c.machineInk);
    canvas.down(1, {100, 100}, PointerDeviceKind::stylus);
    for (int i = 1; i <= 4; ++i) {
      canvas.timers.advance(8 * kMs);
      canvas.move(1, {100.0 + 6 * i, 100}, PointerDeviceKind::stylus);
    }
    ASSERT_TRUE(canvas.state._liveStroke);
    const std::vector<MachineDot> hits = canvas.state._liveMachineDots;
    ASSERT_FALSE(hits.empty());
    if (c.liveStrokeGone) canvas.state._liveStroke = nullptr;
    CanvasPointerCoreHelpers(canvas.state)
        ._onPointerCancel(canvas.event(c.cancelled, {124, 100}, PointerDeviceKind::stylus));
    EXPECT_TRUE(canvas.layer->strokes.empty());
    EXPECT_FALSE(canvas.state._history.canUndo());
    if (c.kept) {
      ASSERT_EQ(canvas.layer->machineStrokes.size(), 1u);
      EXPECT_EQ(canvas.layer->machineStrokes[0]->dots, hits);
      EXPECT_EQ(canvas.layer->machineStrokes[0]->ink, canvas.state._machineSettings->color);
      EXPECT_TRUE(canvas.state._liveMachineDots.empty());
    } else {
      EXPECT_TRUE(canvas.layer->machineStrokes.empty());
    }
  }
}

TEST(StrokeTeardown, ReasonDecidesTheOutcome) {
  struct Case {
    StrokeTeardownReason reason;
    StrokeTeardownOutcome outcome;
  };
  for (const Case& c : {Case{StrokeTeardownReason::pointerCancel, StrokeTeardownOutcome::discard},
                        Case{StrokeTeardownReason::secondFinger, StrokeTeardownOutcome::discard},
                        Case{StrokeTeardownReason::toolChange, StrokeTeardownOutcome::commit},
                        Case{StrokeTeardownReason::background, StrokeTeardownOutcome::commit},
                        Case{StrokeTeardownReason::palmRetroactive, StrokeTeardownOutcome::discard}}) {
    PointerCanvas canvas;
    canvas.down(1, {10, 10}, PointerDeviceKind::stylus);
    canvas.move(1, {40, 10}, PointerDeviceKind::stylus);
    CanvasPointerStrokeTeardown(canvas.state)._teardownLiveStroke(c.reason);
    const bool kept = c.outcome == StrokeTeardownOutcome::commit;
    EXPECT_EQ(strokeTeardownOutcomeFor(c.reason), c.outcome);
    EXPECT_EQ(canvas.committed(), kept ? 1u : 0u) << strokeTeardownReasonName(c.reason).toStdString();
    EXPECT_EQ(canvas.state._history.canUndo(), kept);
    EXPECT_FALSE(canvas.state._liveStroke);
    EXPECT_FALSE(canvas.state._drawingPointerId);
  }
}

TEST(StrokeCommit, UndoRemovesExactlyTheStrokeAndRedoBringsItBack) {
  PointerCanvas canvas;
  canvas.drag(1, {0, 0}, {50, 0}, PointerDeviceKind::mouse);
  canvas.drag(1, {0, 20}, {50, 20}, PointerDeviceKind::mouse);
  ASSERT_EQ(canvas.committed(), 2u);
  const DrawStrokePtr first = canvas.layer->strokes[0];
  canvas.state._history.undo();
  ASSERT_EQ(canvas.committed(), 1u);
  EXPECT_EQ(canvas.layer->strokes[0], first);
  canvas.state._history.redo();
  EXPECT_EQ(canvas.committed(), 2u);
}

TEST(StrokeTeardown, ResettingTheLiveGestureDropsItAndEveryPointer) {
  PointerCanvas canvas;
  canvas.down(1, {10, 10}, PointerDeviceKind::stylus);
  canvas.move(1, {60, 10}, PointerDeviceKind::stylus);
  canvas.down(2, {200, 200});
  CanvasPointerStrokeTeardown(canvas.state)._resetLiveDrawingGesture();
  EXPECT_FALSE(canvas.state._liveStroke);
  EXPECT_FALSE(canvas.state._drawingPointerId);
  EXPECT_TRUE(canvas.state._activePointerIds.empty());
  EXPECT_TRUE(canvas.state._penPointerIds.empty());
  EXPECT_FALSE(canvas.state._quickShapeHoldTimer.isActive());
  canvas.up(1, {60, 10}, PointerDeviceKind::stylus);
  EXPECT_EQ(canvas.committed(), 0u);
  EXPECT_FALSE(canvas.state._history.canUndo());
}

}  // namespace
}  // namespace orv::ui
