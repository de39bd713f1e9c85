#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;

DrawStrokePtr samplerStroke(int points, double fromX = 0, const char* brush = "pen.tip.rl3") {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = QString::fromLatin1(brush);
  for (int i = 0; i < points; ++i) s->points.emplace_back(QPointF(fromX + i * 0.05, 10), 0.8);
  return s;
}

void machineInk(StrokeEditor& e) {
  e.a._tool(DrawTool::machine);
  e.state._machineSimulationOn = true;
  auto settings = std::make_shared<TattooMachineSettings>();
  settings->strokeMm = 4.5;
  settings->skinResistance = 0;
  e.state._machineSettings = settings;
}

TEST(CanvasPointerMachineCommit, LongStrokesSplitAt4200PointsAndUndoAsOne) {
  StrokeEditor e;
  e.a._tool(DrawTool::pen);
  e.a._symmetryVertical(true);
  const std::string before = e.layersJson();
  CanvasPointerStrokeCommit commit(e.state);
  e.state._liveStroke = samplerStroke(1);
  commit._commitMachineStrokeSegment(0);  // a single point is never a segment
  EXPECT_TRUE(e.layer()->strokes.empty());

  e.state._liveStroke = samplerStroke(4200);
  const std::int64_t firstSeed = e.state._liveStroke->seed;
  commit._commitMachineStrokeSegment(1'000'000);
  ASSERT_EQ(e.layer()->strokes.size(), 2u);  // the piece and its mirror
  EXPECT_EQ(e.state._gestureStrokeSegments.size(), 2u);
  const DrawStrokePtr next = e.state._liveStroke;
  ASSERT_EQ(next->points.size(), 1u);
  EXPECT_EQ(next->points[0].position(), e.layer()->strokes[0]->points.back().position());
  EXPECT_NE(next->seed, firstSeed);
  for (int i = 1; i < 4200; ++i) next->points.emplace_back(QPointF(210 + i * 0.05, 10), 0.8);
  commit._commitMachineStrokeSegment(2'000'000);
  EXPECT_EQ(e.layer()->strokes.size(), 4u);
  EXPECT_EQ(e.state._liveStroke->points[0].position(), next->points.back().position());

  commit._commitSamplerStrokeFromGesture(e.state._liveStroke, 3'000'000, std::nullopt);
  EXPECT_EQ(e.layer()->strokes.size(), 6u);
  EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layersJson(), before);
}

// Through the pointer sessions: the move that takes a pen needle's live stroke to 4200
// points leaves it on the layer as a segment, the stroke goes on from its end, and the
// lift makes the segment and the rest one step.
TEST(CanvasPointerMachineCommit, AMoveReaching4200PointsLeavesASegmentThatUndoesWithTheStroke) {
  testing::Canvas c;
  c.state._penUsesMachineSamplerFlag = true;
  c.a._brushId(QStringLiteral("pen.tip.rl3"));
  ASSERT_TRUE(c.a._activeMachineSamplerInk());
  const auto pen = PointerDeviceKind::stylus;
  c.down(1, {100, 100}, pen);
  c.move(1, {110, 100}, pen);
  ASSERT_TRUE(c.state._liveStroke);
  ASSERT_FALSE(c.state._liveStroke->points.empty());
  EXPECT_EQ(c.committed(), 0u);
  // Short of 4200 by one: the next needle hit reaches it.
  {
    DrawStroke& live = *c.state._liveStroke;
    while (live.points.size() < 4199) live.points.push_back(live.points.back());
  }
  for (int i = 1; i <= 10 && c.committed() == 0; ++i) {
    ASSERT_LT(c.state._liveStroke->points.size(), 4200u);
    c.move(1, {110.0 + 4 * i, 100}, pen);
  }
  ASSERT_EQ(c.committed(), 1u);
  const DrawStrokePtr segment = c.layer->strokes[0];
  EXPECT_GE(segment->points.size(), 4200u);
  ASSERT_TRUE(c.state._liveStroke);
  EXPECT_EQ(c.state._liveStroke->points.front().position(), segment->points.back().position());
  EXPECT_NE(c.state._liveStroke->seed, segment->seed);
  EXPECT_FALSE(c.state._history.canUndo());

  c.move(1, {160, 100}, pen);
  c.up(1, {160, 100}, pen);
  EXPECT_EQ(c.committed(), 2u);
  EXPECT_EQ(c.state._history.undoEntriesForAudit().size(), 1u);
  DesignScreenLayersMgmt(c.state)._undoLast();
  EXPECT_EQ(c.committed(), 0u);
}

TEST(CanvasPointerMachineCommit, MachineBrushStrokesKeepAtMost7200Points) {
  StrokeEditor e;
  e.a._tool(DrawTool::pen);
  CanvasPointerStrokeCommit(e.state)._commitSamplerStrokeFromGesture(samplerStroke(10000, 0, "machine.liner"),
                                                                     0, std::nullopt);
  ASSERT_EQ(e.layer()->strokes.size(), 1u);
  EXPECT_EQ(e.layer()->strokes[0]->points.size(), 7200u);
}

TEST(CanvasPointerMachineCommit, HardLiftAddsABlowoutStepOfItsOwn) {
  for (bool typed : {true, false}) {
    StrokeEditor e(typed);
    machineInk(e);
    e.state._analysisSessionRecording = true;
    e.state._liveSamplerDots = {MachineDot{{0, 0}, 1, 1, true}, MachineDot{{1, 0}, 1, 1, false}};
    CanvasPointerStrokeCommit commit(e.state);
    // A gentle lift: the stroke alone.
    commit._commitSamplerStrokeFromGesture(samplerStroke(50), 1'000'000, 0.2);
    EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 1u);
    EXPECT_TRUE(e.layer()->machineStrokes.empty());
    ASSERT_EQ(e.state._sessionRecords.size(), 1u);
    EXPECT_DOUBLE_EQ(e.state._sessionRecords[0].blowoutRatio, 0.5);  // this stroke's own ratio

    // A hard lift: stroke, then blowout; the first undo takes only the blowout dots. The
    // blowout's layer is drawn anew from its content (on the engine, replayed), not left to a
    // later bake over what its picture held.
    e.state._layerRasterBakeCursor.insert(e.layer()->id, LayerRasterBakeCursor{});
    commit._commitSamplerStrokeFromGesture(samplerStroke(50, 5), 2'000'000, 1.0);
    EXPECT_FALSE(e.state._layerRasterBakeCursor.contains(e.layer()->id)) << typed;
    EXPECT_EQ(e.state._history.undoEntriesForAudit().size(), 3u) << typed;
    ASSERT_EQ(e.layer()->machineStrokes.size(), 1u);
    EXPECT_TRUE(e.layer()->machineStrokes[0]->dots.front().b);
    EXPECT_EQ(e.layer()->strokes.size(), 2u);
    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_TRUE(e.layer()->machineStrokes.empty()) << typed;
    EXPECT_EQ(e.layer()->strokes.size(), 2u);
    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_EQ(e.layer()->strokes.size(), 1u);
  }
}

TEST(CanvasPointerMachineCommit, CancelledChunkKeepsItsDotsWithoutAStep) {
  StrokeEditor e;
  machineInk(e);
  e.a._symmetryHorizontal(true);
  e.state._liveMachineDots = {MachineDot{{5, 5}, 1, 1, false}};
  CanvasPointerStrokeCommit(e.state)._autoCommitMachineChunk();
  EXPECT_EQ(e.layer()->machineStrokes.size(), 2u);
  EXPECT_TRUE(e.state._liveMachineDots.empty());
  EXPECT_FALSE(e.state._history.canUndo());
  // Dots of another layer's gesture are no fresh ink of this one; this layer's are, until
  // the layer's next bake.
  EXPECT_TRUE(e.state._freshMachineStrokes.empty());
  e.state._freshMachineStrokesLayerId = e.layer()->id;
  e.state._liveMachineDots = {MachineDot{{8, 5}, 1, 1, false}};
  CanvasPointerStrokeCommit(e.state)._autoCommitMachineChunk();
  ASSERT_EQ(e.layer()->machineStrokes.size(), 4u);
  EXPECT_EQ(e.state._freshMachineStrokes,
            (std::vector<MachineStrokePtr>{e.layer()->machineStrokes[2], e.layer()->machineStrokes[3]}));
}

// The blowout's undo takes its own dots away by identity: the dots of a chunk cancelled
// after it, which have no step of their own, stay, and so do the strokes before it.
TEST(CanvasPointerMachineCommit, TheBlowoutsUndoTakesItsOwnDotsAndLeavesLaterOnes) {
  for (bool typed : {true, false}) {
    StrokeEditor e(typed);
    machineInk(e);
    const auto earlier =
        std::make_shared<MachineStroke>(std::vector{MachineDot{{90, 90}, 1, 1, false}}, 0xFF000000);
    e.layer()->machineStrokes.push_back(earlier);
    CanvasPointerStrokeCommit commit(e.state);
    commit._commitSamplerStrokeFromGesture(samplerStroke(50), 1'000'000, 1.0);
    ASSERT_EQ(e.layer()->machineStrokes.size(), 2u) << typed;
    const MachineStrokePtr blowout = e.layer()->machineStrokes[1];
    e.state._liveMachineDots = {MachineDot{{5, 5}, 1, 1, false}, MachineDot{{6, 5}, 1, 1, false}};
    commit._autoCommitMachineChunk();
    ASSERT_EQ(e.layer()->machineStrokes.size(), 3u);
    const MachineStrokePtr chunk = e.layer()->machineStrokes[2];

    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_EQ(e.layer()->machineStrokes, (std::vector<MachineStrokePtr>{earlier, chunk})) << typed;
    // Redo lays the blowout again, and the next undo takes that copy.
    DesignScreenLayersMgmt(e.state)._redoLast();
    ASSERT_EQ(e.layer()->machineStrokes.size(), 3u);
    EXPECT_EQ(e.layer()->machineStrokes[2]->dots.size(), blowout->dots.size());
    DesignScreenLayersMgmt(e.state)._undoLast();
    EXPECT_EQ(e.layer()->machineStrokes, (std::vector<MachineStrokePtr>{earlier, chunk})) << typed;
  }
}

}  // namespace
}  // namespace orv::ui
