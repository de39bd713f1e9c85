#include "orv_design_core/src/model/machine_stroke_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orv {
namespace {

DrawStroke strokeOf(const std::vector<StrokePoint>& points, double width = 4) {
  DrawStroke s;
  s.points = points;
  s.width = width;
  return s;
}

DrawStroke straight(int n, double step = 5, double pressure = 0.5) {
  std::vector<StrokePoint> pts;
  for (int i = 0; i < n; ++i) pts.emplace_back(QPointF(i * step, 0), pressure);
  return strokeOf(pts);
}

MachineStrokeAnalysis withScores(double p, double f, double t, double overall, double meanPressure = 0.5) {
  MachineStrokeAnalysis a;
  a.pressureScore = p;
  a.fluidityScore = f;
  a.tremorScore = t;
  a.overallScore = overall;
  a.pressureSamples = {meanPressure};
  return a;
}

TEST(MachineStrokeAnalysis, ShortStrokes) {
  const auto empty = analyzeStroke(DrawStroke{});
  EXPECT_EQ(empty.overallScore, 100);
  EXPECT_TRUE(empty.pressureSamples.empty());
  EXPECT_EQ(empty.pointCount, 0);
  const auto one = analyzeStroke(strokeOf({StrokePoint(QPointF(1, 1), 1.7)}));
  EXPECT_EQ(one.pressureSamples, std::vector<double>{1.7});
  EXPECT_TRUE(one.curvatureSamples.empty());
  EXPECT_TRUE(one.deviationSamples.empty());
  EXPECT_EQ(one.pressureScore, 100);
  const auto two = analyzeStroke(straight(2));
  EXPECT_TRUE(two.curvatureSamples.empty());
  EXPECT_EQ(two.fluidityScore, 100);
  EXPECT_EQ(two.lengthPx, 5);
  EXPECT_EQ(two.pointCount, 2);
}

TEST(MachineStrokeAnalysis, SteadyStraightStrokeScoresFull) {
  const auto a = analyzeStroke(straight(20));
  EXPECT_EQ(a.pressureScore, 100);
  EXPECT_EQ(a.fluidityScore, 100);
  // The ends sit off their local averages by construction: (5 + 2.5 + 2.5 + 5) / 20 on a 4 px line.
  EXPECT_EQ(a.tremorScore, std::round((1 - 0.75 / 4 * 2.4) * 100));
  EXPECT_EQ(a.overallScore, std::round(35 + 35 + 0.3 * a.tremorScore));
  EXPECT_EQ(a.lengthPx, 95);
  EXPECT_EQ(a.curvatureSamples.size(), 18u);
  EXPECT_EQ(a.deviationSamples.size(), 20u);
  EXPECT_EQ(analyzeStroke(straight(10, 5, 1e-7)).pressureScore, 100);
}

TEST(MachineStrokeAnalysis, PressureFluidityAndTremorFormulas) {
  // Pressures 0.2 and 0.6 alternating: mean 0.4, deviation 0.2, cv 0.5, 2.5 cv clamps to 1.
  std::vector<StrokePoint> pts;
  for (int i = 0; i < 6; ++i) pts.emplace_back(QPointF(i * 5, 0), i % 2 ? 0.6 : 0.2);
  EXPECT_EQ(analyzeStroke(strokeOf(pts)).pressureScore, 0);
  // A 90 degree corner between two 10 px segments: k = (pi/2) / 20.
  const auto corner = analyzeStroke(
      strokeOf({StrokePoint(QPointF(0, 0)), StrokePoint(QPointF(10, 0)), StrokePoint(QPointF(10, 10))}));
  const double k = std::numbers::pi / 2 / 20;
  EXPECT_EQ(corner.fluidityScore, std::round((1 - std::clamp((k - 0.005) / 0.075, 0.0, 1.0)) * 100));
  EXPECT_EQ(corner.curvatureSamples, std::vector<double>{1});
  // Turns go the short way round: 350 degrees count as 10.
  const double a = 350 * std::numbers::pi / 180;
  const auto wrapped = analyzeStroke(strokeOf({StrokePoint(QPointF(-10, 0)), StrokePoint(QPointF(0, 0)),
                                               StrokePoint(QPointF(10 * std::cos(a), 10 * std::sin(a)))}));
  const double k10 = (10 * std::numbers::pi / 180) / 20;
  EXPECT_EQ(wrapped.fluidityScore, std::round((1 - std::clamp((k10 - 0.005) / 0.075, 0.0, 1.0)) * 100));
  // A zig-zag of 1 px on a 4 px line shakes.
  std::vector<StrokePoint> zig;
  for (int i = 0; i < 20; ++i) zig.emplace_back(QPointF(i * 5, i % 2 ? 1 : -1), 0.5);
  EXPECT_LT(analyzeStroke(strokeOf(zig)).tremorScore, 60);
}

// Needle hits as the machine lays them: about 0.7 px apart along `path`, each off it by up to
// 0.3 px, the same scatter on every run.
DrawStroke needleHitsAlong(const std::vector<QPointF>& path) {
  std::vector<StrokePoint> hits;
  unsigned seed = 12345;
  const auto scatter = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (double((seed >> 16) & 0x7fff) / 0x7fff - 0.5) * 0.6;
  };
  for (std::size_t i = 1; i < path.size(); ++i) {
    const QPointF d = path[i] - path[i - 1];
    const int steps = int(std::hypot(d.x(), d.y()) / 0.7);
    for (int j = 0; j < steps; ++j)
      hits.emplace_back(path[i - 1] + d * (double(j) / steps) + QPointF(scatter(), scatter()), 0.8);
  }
  hits.emplace_back(path.back(), 0.8);
  return strokeOf(hits, 2.1);
}

TEST(MachineStrokeAnalysis, TurnsAreThoseOfThePathNotOfTheNeedlesScatter) {
  const double straight = analyzeStroke(needleHitsAlong({{0, 0}, {200, -100}})).fluidityScore;
  const double corner = analyzeStroke(needleHitsAlong({{0, 0}, {100, 0}, {100, 100}})).fluidityScore;
  std::vector<QPointF> zigzag;
  for (int i = 0; i <= 20; ++i) zigzag.emplace_back(i * 10, i % 2 ? 8 : -8);
  const double shaky = analyzeStroke(needleHitsAlong(zigzag)).fluidityScore;
  EXPECT_GE(straight, 90) << "a steady straight line is fluid, however its needles scatter";
  EXPECT_LT(corner, straight - 5) << "a sharp corner still counts";
  EXPECT_LT(shaky, 50) << "and a zig-zag still shakes";
}

TEST(MachineStrokeAnalysis, DebugBaselineBonus) {
  DrawStroke s = straight(20);
  s.width = 100;  // overall 99, mean pressure 0.5
  const std::vector<MachineStrokeAnalysis> earlier = {
      withScores(0, 0, 0, 0, 0.45), withScores(0, 0, 0, 0, 0.5), withScores(0, 0, 0, 0, 0.9)};
  EXPECT_EQ(analyzeStrokeWithDebugBaseline(s, {}).overallScore, 99);
  EXPECT_EQ(analyzeStrokeWithDebugBaseline(s, earlier).overallScore, 99);  // never lowered
  s.width = 8;  // tremor 78, overall 93: raised only to the cap of 94
  ASSERT_EQ(analyzeStroke(s).overallScore, 93);
  EXPECT_EQ(analyzeStrokeWithDebugBaseline(s, earlier).overallScore, 94);
  // A thin line: tremor 0, overall 70, pressure and fluidity good.
  DrawStroke wobbly = straight(20);
  wobbly.width = 1;
  const auto plain = analyzeStroke(wobbly);
  ASSERT_EQ(plain.overallScore, 70);
  ASSERT_GE(plain.pressureScore, 56);
  ASSERT_GE(plain.fluidityScore, 50);
  EXPECT_EQ(analyzeStrokeWithDebugBaseline(wobbly, earlier).overallScore, plain.overallScore + 13);
  // A median far from the stroke's mean pressure gives no bonus; an even count takes the upper middle.
  EXPECT_EQ(analyzeStrokeWithDebugBaseline(wobbly, {withScores(0, 0, 0, 0, 0.3), withScores(0, 0, 0, 0, 0.9)})
                .overallScore,
            plain.overallScore);
  EXPECT_EQ(
      analyzeStrokeWithDebugBaseline(wobbly, {withScores(0, 0, 0, 0, 0.1), withScores(0, 0, 0, 0, 0.55)})
          .overallScore,
      plain.overallScore + 13);
}

TEST(MachineStrokeAnalysis, CoachingTips) {
  EXPECT_EQ(machineCoachingTipKeys(withScores(100, 100, 100, 100), 0),
            QStringList{"design.machine_tip_excellent"});
  EXPECT_EQ(machineCoachingTipKeys(withScores(70, 70, 70, 70), 0), QStringList{"design.machine_tip_default"});
  EXPECT_EQ(machineCoachingTipKeys(withScores(90, 40, 40, 85), 0.5),
            (QStringList{"design.machine_tip_blowout", "design.machine_tip_fluidity",
                         "design.machine_tip_tremor"}));
  EXPECT_EQ(machineCoachingTipKeys(withScores(90, 40, 90, 85), 0),
            (QStringList{"design.machine_tip_fluidity", "design.machine_tip_excellent"}));
  EXPECT_EQ(machineCoachingTipKeys(withScores(50, 90, 90, 85, 0.9), 0),
            (QStringList{"design.machine_tip_pressure", "design.machine_tip_depth_band",
                         "design.machine_tip_excellent"})
                .mid(0, 2));
  EXPECT_EQ(machineCoachingTipKeys(withScores(44, 90, 90, 70, 0.9), 0),
            QStringList{"design.machine_tip_pressure"});
  MachineStrokeAnalysis none;
  EXPECT_EQ(meanPressure01(none), 0.5);
  EXPECT_TRUE(pressureMeanInTeachingBand(withScores(0, 0, 0, 0, 0.42)));
  EXPECT_TRUE(pressureMeanInTeachingBand(withScores(0, 0, 0, 0, 0.62)));
  EXPECT_FALSE(pressureMeanInTeachingBand(withScores(0, 0, 0, 0, 0.63)));
  EXPECT_EQ(blowoutRatioFromDots({}), 0);
  EXPECT_EQ(blowoutRatioFromDots({true, false, false, true}), 0.5);
}

TEST(MachineSessionSummary, AveragesTechniquesAndGrade) {
  const MachineSessionSummary empty({}, 0);
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.avgOverallScore(), 0);
  EXPECT_EQ(empty.sessionGrade(), "F");
  EXPECT_TRUE(empty.detectedTechniques().isEmpty());
  EXPECT_EQ(empty.lostImpactsRatio(), 0);

  auto longFluid = [](double length) {
    MachineStrokeAnalysis a = withScores(90, 80, 80, 84);
    a.lengthPx = length;
    a.pressureSamples = {0.1, 0.5, 0.5, 0.5};
    return MachineSessionRecord{a, 0.2};
  };
  const MachineSessionSummary lines({longFluid(200), longFluid(300)}, 5'000'000);
  EXPECT_EQ(lines.detectedTechniques(), QStringList{"Linea"});
  EXPECT_EQ(lines.totalLengthPx(), 500);
  EXPECT_DOUBLE_EQ(lines.avgPressure01(), 1.6 / 4);
  EXPECT_EQ(lines.lostImpactsRatio(), 0.25);
  EXPECT_EQ(lines.blowoutFrequency(), 1);
  EXPECT_EQ(lines.sessionGrade(), "A");
  EXPECT_EQ(lines.durationUs(), 5'000'000);

  auto shortShaky = MachineSessionRecord{withScores(50, 40, 60, 50), 0};
  EXPECT_EQ(MachineSessionSummary({shortShaky, shortShaky}, 0).detectedTechniques(), QStringList{"Libero"});
  EXPECT_EQ(MachineSessionSummary({shortShaky, shortShaky, shortShaky}, 0).detectedTechniques(),
            QStringList{"Sfumatura wipe"});
  auto solid = MachineSessionRecord{withScores(60, 40, 60, 50), 0};
  EXPECT_EQ(MachineSessionSummary(std::vector(5, solid), 0).detectedTechniques(),
            (QStringList{"Sfumatura wipe", "Campitura"}));

  struct Grade {
    double score;
    const char* grade;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (Grade g : {Grade{90, "S"},
                  {89.9, "A"},
                  {78, "A"},
                  {64, "B"},
                  {50, "C"},
                  {36, "D"},
                  {35.9, "F"},
                  {inf, "F"},
                  {-inf, "F"},
                  {std::nan(""), "F"}})
    EXPECT_EQ(gradeForScore(g.score), g.grade) << g.score;
}

}  // namespace
}  // namespace orv
