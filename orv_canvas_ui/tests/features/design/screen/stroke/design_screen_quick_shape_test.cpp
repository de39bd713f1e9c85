#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_forma_vincoli.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_test_constants.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;
using testing::strokeThrough;
using K = QuickShapeKind;
using testing::kMs;

// A pen stroke of `length` px drawn quickly, then held still.
void drawAndRest(StrokeEditor& e, double length) {
  e.a._tool(DrawTool::pen);
  e.state._drawingPointerId = 1;
  e.state._liveStroke = strokeThrough({{0, 0}});
  DesignScreenStrokeGesture g(e.state);
  g._quickShapeTrattoNuovo({0, 0});
  for (int i = 1; i <= 4; ++i) {
    e.timers.advance(10 * kMs);
    const QPointF p(length * i / 4, 0);
    e.state._liveStroke->points.emplace_back(p, 0.5);
    g._quickShapePennaIn(p);
  }
}

TEST(DesignScreenQuickShapeHold, HoldsAfterTheHoldTimeOnBigEnoughStrokes) {
  StrokeEditor held;
  drawAndRest(held, 20);
  held.timers.advance(1450 * kMs);
  EXPECT_FALSE(held.state._quickShapeArmed);
  held.timers.advance(100 * kMs);  // polled every 50 ms
  EXPECT_TRUE(held.state._quickShapeArmed);
  ASSERT_TRUE(held.state._quickShapeHeld);
  EXPECT_EQ(held.state._quickShapeHeld->kind, K::line);
  EXPECT_EQ(held.state._quickShapeAnchor, QPointF(20, 0));
  // Moving 17 px away cancels the hold.
  DesignScreenStrokeGesture(held.state)._quickShapePennaIn({37, 0});
  EXPECT_FALSE(held.state._quickShapeArmed);
  EXPECT_FALSE(held.state._quickShapeHeld);

  StrokeEditor small;
  drawAndRest(small, 17);
  small.timers.advance(10000 * kMs);
  EXPECT_FALSE(small.state._quickShapeArmed);

  StrokeEditor off;
  off.state._quickShapeStrength = 0;
  drawAndRest(off, 40);
  off.timers.advance(10000 * kMs);
  EXPECT_TRUE(off.state._quickShapePoints.empty());
  EXPECT_FALSE(off.state._quickShapeHoldTimer.isActive());
}

TEST(DesignScreenQuickShapeHold, HoldTimeSettings) {
  struct Case {
    std::optional<int> stored;
    int ms;
  };
  for (const Case c :
       {Case{std::nullopt, 1500}, Case{600, 1500}, Case{100, 250}, Case{9000, 5000}, Case{800, 800}}) {
    EXPECT_EQ(DesignScreenStrokeGesture::quickShapeHoldMsLetto(c.stored), c.ms);
  }
  StrokeEditor e;
  DesignScreenStrokeGesture g(e.state);
  g._quickShapeRegola(100, 120);
  EXPECT_EQ(e.state._quickShapeHoldMs, 250);
  EXPECT_EQ(e.state._quickShapeStrength, 100);
  g._quickShapeRegola(9000, std::nullopt);
  EXPECT_EQ(e.state._quickShapeHoldMs, 5000);
  EXPECT_EQ(e.state._quickShapeStrength, 100);
}

void putOnTrial(StrokeEditor& e, QuickShapeGeometry trial) {
  e.state._quickShapeTrial = trial;
  e.state._quickShapeChoices = {trial, QuickShapeGeometry{K::arc, {{0, 0}, {50, 20}, {100, 0}}, 3, false}};
}

TEST(DesignScreenQuickShapeCommit, MirroredShapeIsOneStep) {
  StrokeEditor e;
  e.a._tool(DrawTool::pen);
  e.a._symmetryVertical(true);
  e.a._symmetryHorizontal(true);
  const std::string before = e.layersJson();
  putOnTrial(e, {K::line, {{10, 10}, {100, 10}}, 3, false});
  DesignScreenStrokeGesture(e.state)._commitQuickShapeToLayer();
  EXPECT_EQ(e.layer()->strokes.size(), 4u);
  EXPECT_FALSE(e.state._quickShapeTrial);
  EXPECT_TRUE(e.state._quickShapeChoices.empty());
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layersJson(), before);
}

TEST(DesignScreenQuickShapeCommit, AShapeLaysThePenColourAtThePenOpacity) {
  StrokeEditor e;
  e.a._tool(DrawTool::pen);
  e.a._penColor(0xFF12121A);
  e.a._penOpacity(0.4);
  putOnTrial(e, {K::line, {{10, 10}, {100, 10}}, 3, false});
  DesignScreenStrokeGesture(e.state)._commitQuickShapeToLayer();
  ASSERT_EQ(e.layer()->strokes.size(), 1u);
  EXPECT_EQ(e.layer()->strokes[0]->color, 0x6612121Au);
}

TEST(DesignScreenQuickShapeCommit, UndoActsOnTheCommittedLayerAndShapesAvoidReferenceLayers) {
  for (bool typed : {true, false}) {
    StrokeEditor e(typed);
    e.a._tool(DrawTool::pen);
    e.layer()->layerKind = DesignLayerKind::reference;
    putOnTrial(e, {K::circle, {{50, 50}, {80, 50}}, 3, true});
    DesignScreenStrokeGesture(e.state)._commitQuickShapeToLayer();
    ASSERT_EQ(e.a._docLayers()->length(), 2u) << typed;
    EXPECT_TRUE(e.layer(0)->strokes.empty());
    const DesignLayerPtr shapeLayer = e.layer(1);
    EXPECT_EQ(shapeLayer->strokes.size(), 1u);
    // Another layer becomes active before the undo: the shape still leaves its own layer.
    auto other = std::make_shared<DesignLayer>();
    other->strokes.push_back(strokeThrough({{1, 1}, {2, 2}}));
    e.a._docLayers()->add(other);
    e.a._docActiveLayerIdx(2);
    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_EQ(other->strokes.size(), 1u) << typed;
    EXPECT_TRUE(shapeLayer->strokes.empty()) << typed;
  }
}

TEST(DesignScreenQuickShapeCommit, ChoosingCancellingAndByHand) {
  StrokeEditor e;
  e.a._tool(DrawTool::pen);
  DesignScreenStrokeGesture g(e.state);
  putOnTrial(e, {K::line, {{0, 0}, {100, 0}}, 3, false});
  g._quickShapeScegli(5);
  EXPECT_EQ(e.state._quickShapeTrial->kind, K::line);
  g._quickShapeScegli(1);
  EXPECT_EQ(e.state._quickShapeTrial->kind, K::arc);
  g._annullaFormaInProva();
  EXPECT_FALSE(e.state._quickShapeTrial);
  g._quickShapeScegli(0);  // nothing on trial
  EXPECT_FALSE(e.state._quickShapeTrial);
  g._commitQuickShapeToLayer();
  EXPECT_FALSE(e.state._history.canUndo());

  // By hand: a machine stroke of more than 7200 points goes in reduced.
  putOnTrial(e, {K::line, {{0, 0}, {100, 0}}, 3, false});
  auto hand = std::make_shared<DrawStroke>();
  hand->brushId = QStringLiteral("machine.liner");
  for (int i = 0; i < 9000; ++i) hand->points.emplace_back(QPointF(i * 0.01, 0), 0.5);
  g._commitQuickShapeToLayer(hand);
  ASSERT_EQ(e.layer()->strokes.size(), 1u);
  EXPECT_EQ(e.layer()->strokes.front()->points.size(), 7200u);
}

TEST(DesignScreenQuickShapeCommit, EraserShapeCommitsAsAnEraserStroke) {
  StrokeEditor e;
  e.a._tool(DrawTool::eraser);
  // As the pen's shapes, the eraser's takes its mirror copies in the one step.
  e.a._symmetryVertical(true);
  putOnTrial(e, {K::line, {{0, 0}, {100, 0}}, 3, false});
  auto drawn = std::make_shared<DrawStroke>();
  drawn->isEraser = true;
  for (int i = 0; i <= 50; ++i) drawn->points.emplace_back(QPointF(i * 2.0, i % 2 ? 1.0 : -1.0), 0.5);
  e.state._quickShapeDrawnStroke = drawn;
  e.state._quickShapeMatch = TrattoDellaForma::da(*e.state._quickShapeTrial, drawn->points);
  ASSERT_TRUE(e.state._quickShapeMatch);
  DesignScreenStrokeGesture(e.state)._commitQuickShapeToLayer();
  ASSERT_EQ(e.layer()->strokes.size(), 2u);
  EXPECT_TRUE(e.layer()->strokes[0]->isEraser && e.layer()->strokes[1]->isEraser);
  EXPECT_FALSE(e.state._quickShapeTrial);
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_TRUE(e.layer()->strokes.empty());
}

TEST(DesignScreenFormaVincoli, FingerAndSymmetrySnaps) {
  StrokeEditor e;
  DesignScreenFormaVincoli v(e.state);
  const QuickShapeGeometry line{K::line, {{0, 0}, {std::cos(0.6458), std::sin(0.6458)}}, 3, false};  // 37 deg
  EXPECT_EQ(v._quickShapeConVincoli(line), line);
  e.state._quickShapeFinger = 7;
  const QuickShapeGeometry snapped = v._quickShapeConVincoli(line);
  EXPECT_NEAR(snapped.controlPoints[1].x(), std::cos(M_PI / 6), 1e-9);
  // Dragging the start keeps the far end.
  const QuickShapeGeometry dragged = v._quickShapeConVincoli(line, 0);
  EXPECT_EQ(dragged.controlPoints[1], line.controlPoints[1]);
  e.state._quickShapeArmed = true;
  e.state._quickShapeHeld = snapped;
  EXPECT_EQ(v._quickShapeNotaDito(), QStringLiteral("30°"));
  EXPECT_FALSE(v._quickShapeDitoSu(8));
  EXPECT_TRUE(v._quickShapeDitoSu(7));
  EXPECT_FALSE(v._quickShapeNotaDito());

  // Symmetry ink: a line end 10 px from the vertical guide snaps onto it.
  e.a._symmetryVertical(true);
  const QuickShapeGeometry nearGuide{K::line, {{210, 300}, {320, 390}}, 3, false};
  EXPECT_EQ(v._quickShapeConVincoli(nearGuide).controlPoints[0], QPointF(200, 300));
  e.a._symmetryVertical(false);
  e.a._symmetryAxes(1);
  EXPECT_EQ(v._quickShapeConVincoli(nearGuide), nearGuide);
}

}  // namespace
}  // namespace orv::ui
