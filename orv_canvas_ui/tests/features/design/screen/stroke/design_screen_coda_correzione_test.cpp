#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_coda_correzione.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/tests/features/design/screen/point_distance_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"

namespace orv::ui {
namespace {

using testing::distance;

// A pen stroke under way from (0, 0) with a registered brush of the given correction.
struct Pen {
  ManualTimerService timers;
  DesignScreenState state{DesignScreenServices{.timers = &timers}};
  CanvasStateAccessors a{state};
  StampBrushPtr brush = std::make_shared<StampBrush>();

  Pen(double strength, int mode, bool complete = true) {
    brush->id = QStringLiteral("test.correzione");
    brush->streamline = strength;
    brush->correzioneModo = mode;
    brush->completaLinea = complete;
    BrushRegistry::instance().registerBrush(brush);
    a._tool(DrawTool::pen);
    a._brushId(brush->id);
    state._liveStroke = std::make_shared<DrawStroke>();
    state._liveStroke->points.emplace_back(QPointF(0, 0), 0.3, 0.2, 0.1);
    state._drawingPointerId = 1;
    state._penPointerIds.insert(1);
    a._penSmoothTip(QPointF(0, 0));
    // The view on the mother sheet: viewport and sheet points agree.
    ViewMatrix view = identityViewMatrix();
    view[12] = view[13] = -3200;
    state._viewport().transformController().setValue(view);
  }
  ~Pen() { BrushRegistry::instance().removeById(brush->id); }

  static PointerEvent at(QPointF p, std::int64_t us, double pressure = 0.5) {
    return PointerEvent{.pointer = 1,
                        .position = p,
                        .timeStampUs = us,
                        .kind = PointerDeviceKind::stylus,
                        .pressure = pressure};
  }
  QPointF step(QPointF p, std::int64_t us, double pressure = 0.5) {
    return DesignScreenStroke(state)._advancePenStabilization(at(p, us, pressure));
  }
  double lagPx() const { return state._lineCorrection.indietro() * state._clusterViewScale; }
};

TEST(PenStabiliser, StrengthZeroKeepsTheTipOnThePen) {
  Pen pen(0.0, 0);
  for (int i = 1; i <= 5; ++i) {
    const QPointF p(i * 13.0, i * 7.0);
    EXPECT_EQ(pen.step(p, i * 8000), p);
  }
  EXPECT_FALSE(pen.state._lineCorrectionPreview.value());
  EXPECT_EQ(pen.timers.pendingCount(), 0);
}

TEST(PenStabiliser, StringModeLagsAtMostSixtyScreenPixels) {
  for (double scale : {1.0, 2.0}) {
    Pen pen(0.95, 1);
    pen.state._clusterViewScale = scale;
    double longest = 0;
    for (int i = 1; i <= 40; ++i) {
      pen.step(QPointF(i * 25.0, 0), i * 8000);
      longest = std::max(longest, pen.state._lineCorrection.indietro());
    }
    EXPECT_NEAR(longest, 60.0 / scale, 1e-6) << scale;
    // The string shows from the line to the pen.
    const LineCorrectionPreview preview = pen.state._lineCorrectionPreview.value();
    ASSERT_TRUE(preview) << scale;
    EXPECT_EQ(preview->second, QPointF(1000, 0));
  }
}

TEST(PenStabiliser, TimeStepFollowsThePointerClock) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> previousUs;
    std::int64_t nowUs;
    double advancedMs;
    double expectedDtMs;
  };
  const Case cases[] = {
      {"2 ms after the last move", 100000, 102000, 0, 2},
      {"first move of the stroke", std::nullopt, 102000, 0, 8},
      {"100 ms after 96 ms of alarms", 100000, 200000, 96, 8},
      {"100 ms after 50 ms of alarms", 100000, 200000, 50, 50},
      {"alarms longer than the gap", 100000, 130000, 96, 30},
      {"a time stamp going back", 100000, 90000, 0, 8},
  };
  for (const Case& c : cases) {
    Pen pen(0.5, 0);
    pen.state._lastStabilizerTime = c.previousUs;
    pen.state._penRestAdvancedMs = c.advancedMs;
    CorrezioneLinea reference;
    reference.parti(QPointF(0, 0));
    reference.avanza(QPointF(40, 10), c.expectedDtMs, 0, 0.5, 1.0);
    const QPointF tip = pen.step(QPointF(40, 10), c.nowUs);
    EXPECT_NEAR(distance(tip, reference.punta), 0.0, 1e-9) << c.name;
    EXPECT_EQ(pen.state._penRestAdvancedMs, 0.0) << c.name;
    EXPECT_EQ(pen.state._lastStabilizerTime, c.nowUs) << c.name;
  }
}

TEST(PenStabiliser, ResetAlarmCatchesTheLineUpWithTheRestingPen) {
  Pen pen(0.95, 0);
  pen.step(QPointF(100, 0), 8000, 0.7);
  ASSERT_GE(pen.lagPx(), 0.5);
  const size_t pointsAfterMove = pen.state._liveStroke->points.size();

  pen.timers.advance(39999);
  EXPECT_EQ(pen.state._penRestAdvancedMs, 0.0) << "no alarm before 40 ms";
  pen.timers.advance(1);
  EXPECT_EQ(pen.state._penRestAdvancedMs, 40.0);
  int alarms = 1;
  while (pen.timers.pendingCount() > 0 && alarms < 1000) {
    pen.timers.advance(8000);
    ++alarms;
    EXPECT_EQ(pen.state._penRestAdvancedMs, 40.0 + 8.0 * (alarms - 1));
  }
  EXPECT_LT(pen.lagPx(), 0.05);
  EXPECT_GT(alarms, 2);
  // The line was laid toward the pen with the last move's pressure.
  const std::vector<StrokePoint>& points = pen.state._liveStroke->points;
  ASSERT_GT(points.size(), pointsAfterMove);
  // Points are laid only a minimum distance apart, so the last one stops within it.
  EXPECT_NEAR(points.back().position().x(), 100.0, pen.state._penMinDistancePx);
  EXPECT_DOUBLE_EQ(points.back().pressure(),
                   DesignScreenLayersMgmt(pen.state)._pointerPressure(Pen::at({}, 0, 0.7)));

  // The next real move integrates at least 8 ms, not the alarms' time twice.
  pen.step(QPointF(100, 0), 8000 + 400000);
  EXPECT_EQ(pen.state._penRestAdvancedMs, 0.0);
}

TEST(PenStabiliser, AMoveCancelsTheArmedAlarmAndALostStrokeStopsIt) {
  Pen pen(0.95, 0);
  pen.step(QPointF(100, 0), 8000);
  pen.timers.advance(30000);
  pen.step(QPointF(120, 0), 38000);
  pen.timers.advance(30000);
  EXPECT_EQ(pen.state._penRestAdvancedMs, 0.0) << "re-armed 40 ms after the second move";
  pen.state._liveStroke = nullptr;
  pen.timers.advance(20000);
  EXPECT_EQ(pen.state._penRestAdvancedMs, 0.0);
  EXPECT_EQ(pen.timers.pendingCount(), 0);
}

TEST(PenStabiliser, AGapIsFilledWithAtMostTwentyFourPointsAndTheTarget) {
  Pen pen(0.0, 0);
  // A minimum distance that makes the interpolation step exactly one scene unit.
  pen.state._penMinDistancePx = 1.0 / 0.72;
  const StrokePoint last = pen.state._liveStroke->points.back();
  CanvasPointerGestureHelpers(pen.state)._appendInterpolatedPenPoints(last, QPointF(30, 0), 0.5, 0.9, 0.4);
  const std::vector<StrokePoint>& points = pen.state._liveStroke->points;
  ASSERT_EQ(points.size(), 1u + 24u + 1u);
  EXPECT_EQ(points.back().position(), QPointF(30, 0));
  EXPECT_DOUBLE_EQ(points.back().pressure(), 0.9);
  EXPECT_NEAR(points[1].position().x(), 30.0 / 25.0, 1e-9);

  pen.state._liveStroke->points.erase(pen.state._liveStroke->points.begin() + 1,
                                      pen.state._liveStroke->points.end());
  CanvasPointerGestureHelpers(pen.state)._appendInterpolatedPenPoints(last, QPointF(0.5, 0), 0, 1, 0);
  EXPECT_EQ(pen.state._liveStroke->points.size(), 2u) << "a gap under one step adds the target alone";
}

TEST(ReleaseTail, CompletesTheLineOnlyWhenTheBrushAsks) {
  for (bool complete : {true, false}) {
    Pen pen(0.95, 0, complete);
    pen.step(QPointF(10, 0), 8000);
    pen.step(QPointF(40, 0), 16000);
    const size_t before = pen.state._liveStroke->points.size();
    DesignScreenCodaCorrezione(pen.state)._catchUpPenTipAtRelease(Pen::at(QPointF(40, 0), 20000));
    const std::vector<StrokePoint>& points = pen.state._liveStroke->points;
    if (complete) {
      ASSERT_GT(points.size(), before);
      EXPECT_LT(distance(points.back().position(), QPointF(40, 0)), pen.state._penMinDistancePx);
      EXPECT_EQ(pen.state._lineCorrection.punta, QPointF(40, 0)) << "restarted at the release";
    } else {
      EXPECT_EQ(points.size(), before);
      EXPECT_EQ(pen.state._lineCorrection.penna, QPointF(40, 0));
    }
    EXPECT_EQ(pen.timers.pendingCount(), 0) << "the tail stops the alarm";
    EXPECT_FALSE(pen.state._lineCorrectionPreview.value());
  }
}

TEST(ReleaseTail, StrengthZeroGivesTheReleasePointAlone) {
  Pen pen(0.0, 0);
  const std::vector<QPointF> tail =
      DesignScreenCodaCorrezione(pen.state)._codaDellaCorrezione(Pen::at(QPointF(25, 5), 8000));
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_EQ(tail[0], QPointF(25, 5));
}

TEST(ReleaseTail, StringTailIsEvenlySpacedAndCarriesTheLastSample) {
  Pen pen(0.95, 1);
  pen.step(QPointF(100, 0), 8000, 0.8);
  const std::vector<QPointF> tail =
      DesignScreenCodaCorrezione(pen.state)._codaDellaCorrezione(Pen::at(QPointF(100, 0), 9000));
  ASSERT_GE(tail.size(), 3u);
  const double step = distance(tail[1], tail[0]);
  for (size_t i = 2; i + 1 < tail.size(); ++i) EXPECT_NEAR(distance(tail[i], tail[i - 1]), step, 1e-9);
  EXPECT_EQ(tail.back(), QPointF(100, 0));

  Pen cpu(0.95, 1);
  cpu.step(QPointF(100, 0), 8000, 0.8);
  const StrokePoint lastCpu = cpu.state._liveStroke->points.back();
  DesignScreenCodaCorrezione(cpu.state)._catchUpPenTipAtRelease(Pen::at(QPointF(100, 0), 9000, 0.1));
  const StrokePoint end = cpu.state._liveStroke->points.back();
  EXPECT_LT(distance(end.position(), QPointF(100, 0)), cpu.state._penMinDistancePx);
  EXPECT_GT(cpu.state._liveStroke->points.size(), 20u);
  EXPECT_DOUBLE_EQ(end.pressure(), lastCpu.pressure());
  EXPECT_DOUBLE_EQ(end.tilt(), lastCpu.tilt());
}

}  // namespace
}  // namespace orv::ui
