#include "orv_canvas_ui/src/features/design/screen/stroke/needle_stroke_end.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;

enum class Ink { machine, penNeedle, plainPen };

void useInk(StrokeEditor& e, Ink ink) {
  e.state._machineSimulationOn = ink == Ink::machine;
  e.state._penUsesMachineSamplerFlag = ink == Ink::penNeedle;
  e.a._tool(ink == Ink::machine ? DrawTool::machine : DrawTool::pen);
  e.a._brushId(ink == Ink::plainPen ? QStringLiteral("vector.classic") : QStringLiteral("pen.tip.rl3"));
  if (ink == Ink::machine) e.state._machineSettings = std::make_shared<TattooMachineSettings>();
}

DrawStrokePtr needleStroke(double y, double pressure = 0.5) {
  auto s = std::make_shared<DrawStroke>();
  s->brushId = QStringLiteral("pen.tip.rl3");
  for (int i = 0; i < 40; ++i) s->points.emplace_back(QPointF(i * 2, y + (i % 3)), pressure);
  return s;
}

// A few live samples in the technique recorder, as a drawn stroke leaves them.
void liveSamples(StrokeEditor& e) {
  for (int i = 0; i < 4; ++i) {
    e.state._techniqueRecorder.sample(e.timers.nowMicros(), i, 0, 0.5, 0.1, 300, 0.2);
    e.timers.advance(10'000);
  }
}

TEST(NeedleStrokeEnd, TheDebugCaptureRunsOnlyWithTheHudOnAndANeedleInk) {
  struct Case {
    const char* name;
    bool hudOn;
    Ink ink;
    bool machineInkUsed;
    // 0: returns at once; 1: the pen's list; 2: the simulation's.
    int list;
  };
  const Case cases[] = {
      {"hud off, machine ink", false, Ink::machine, true, 0},
      {"hud off, pen needle", false, Ink::penNeedle, false, 0},
      {"machine ink", true, Ink::machine, true, 2},
      {"pen needle", true, Ink::penNeedle, false, 1},
      {"plain pen", true, Ink::plainPen, false, 0},
      // What the commit says was used decides, not the tool in hand now.
      {"machine ink told, pen needle in hand", true, Ink::penNeedle, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeEditor e;
    useInk(e, c.ink);
    e.a._strokeTuningHudEnabled(c.hudOn);
    const std::vector<MachineDebugEntry>* list =
        DesignScreenStrokeTuningHud(e.state)._captureStrokeDebugEntryIfNeeded(c.machineInkUsed);
    const std::vector<MachineDebugEntry>* expected = c.list == 0   ? nullptr
                                                     : c.list == 1 ? &e.state._debugSamplesPen
                                                                   : &e.state._debugSamplesSim;
    EXPECT_EQ(list, expected);
    EXPECT_TRUE(e.state._debugSamplesPen.empty());
    EXPECT_TRUE(e.state._debugSamplesSim.empty());
  }
}

// The CPU commit of a needle stroke ends with the coach's stroke end: with the HUD on it
// closes the recorder's stroke and, while recording, grades it from the stroke's analysis.
// A stroke of neither needle ink stops before it.
TEST(NeedleStrokeEnd, ACommittedNeedleStrokeClosesAndGradesTheCoachsStroke) {
  for (const Ink ink : {Ink::machine, Ink::penNeedle, Ink::plainPen}) {
    SCOPED_TRACE(static_cast<int>(ink));
    StrokeEditor e;
    useInk(e, ink);
    e.a._strokeTuningHudEnabled(true);
    e.state._techniqueRecorder.recording = true;
    liveSamples(e);
    const DrawStrokePtr stroke = needleStroke(20);
    CanvasPointerStrokeCommit(e.state)._commitSamplerStrokeFromGesture(stroke, 1'000'000, std::nullopt);
    ASSERT_EQ(e.layer()->strokes.size(), 1u);
    const TechniqueRecorder& r = e.state._techniqueRecorder;
    if (ink == Ink::plainPen) {
      EXPECT_EQ(r.pressureCount, 4);
      EXPECT_TRUE(r.strokes.empty());
      EXPECT_FALSE(e.state._techniqueLastEval);
      continue;
    }
    EXPECT_EQ(r.pressureCount, 0);
    EXPECT_TRUE(e.state._techniqueLastEval);
    ASSERT_EQ(r.strokes.size(), 1u);
    const MachineStrokeAnalysis analysis = analyzeStroke(*stroke);
    EXPECT_EQ(r.strokes[0]["overallScore"], analysis.overallScore);
    EXPECT_EQ(r.strokes[0]["grade"], gradeForScore(analysis.overallScore).toStdString());
    EXPECT_TRUE(e.state._debugSamplesPen.empty() && e.state._debugSamplesSim.empty());
  }
}

// The machine's information sheet opens on the last machine stroke: a pen needle's stroke
// drawn after it leaves that analysis alone.
TEST(NeedleStrokeEnd, APenNeedleStrokeLeavesTheMachinesLastAnalysisAlone) {
  StrokeEditor e;
  useInk(e, Ink::machine);
  CanvasPointerStrokeCommit commit(e.state);
  const DrawStrokePtr machine = needleStroke(20, 0.9);
  commit._commitSamplerStrokeFromGesture(machine, 1'000'000, std::nullopt);
  ASSERT_TRUE(e.state._lastMachineAnalysis);
  const MachineStrokeAnalysis kept = *e.state._lastMachineAnalysis;
  EXPECT_EQ(kept, analyzeStroke(*machine));

  useInk(e, Ink::penNeedle);
  const DrawStrokePtr pen = needleStroke(60, 0.2);
  ASSERT_NE(analyzeStroke(*pen), kept);
  const std::optional<MachineStrokeAnalysis> answered = needleStrokeEnd(e.state, *pen, {});
  EXPECT_EQ(answered, analyzeStroke(*pen));
  commit._commitSamplerStrokeFromGesture(pen, 2'000'000, std::nullopt);
  EXPECT_EQ(e.state._lastMachineAnalysis, kept);

  useInk(e, Ink::plainPen);
  EXPECT_FALSE(needleStrokeEnd(e.state, *pen, {}));
}

}  // namespace
}  // namespace orv::ui
