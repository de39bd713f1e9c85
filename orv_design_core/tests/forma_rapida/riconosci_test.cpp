#include "orv_design_core/src/forma_rapida/riconosci.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/forma_rapida/misure.h"
#include "orv_design_core/src/forma_rapida/shape_recognizer.h"
#include "orv_design_core/src/plane_math.h"
#include "orv_design_core/tests/forma_rapida/tratti_a_mano.h"

namespace orv {
namespace {

using K = QuickShapeKind;
constexpr double kPi = std::numbers::pi;

QuickShapeGeometry recognise(const std::vector<QPointF>& points, double strength) {
  return riconosciFormaRapida(points, 1, strength, 3.0);
}

TEST(RiconosciFormaRapida, DegenerateInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto tap = recognise({{5, 5}, {nan, 1}}, 0.5);
  EXPECT_EQ(tap.kind, K::line);
  EXPECT_EQ(tap.controlPoints, (std::vector<QPointF>{{5, 5}}));
  const auto twin = recognise({{5, 5}, {5, 5}}, 0.5);
  EXPECT_EQ(twin.kind, K::line);
  EXPECT_EQ(twin.controlPoints, (std::vector<QPointF>{{5, 5}, {5, 5}}));
  EXPECT_FALSE(twin.closed);
  EXPECT_EQ(twin.strokeWidth, 3.0);
}

TEST(RiconosciFormaRapida, ClosedContours) {
  struct Case {
    const char* name;
    std::vector<QPointF> points;
    double strength;
    K kind;
    size_t controlPoints;
  };
  const std::vector<Case> cases{
      {"square", tratti::lungo({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true), 0.5, K::square, 4},
      {"10:8 rectangle", tratti::lungo({{0, 0}, {100, 0}, {100, 80}, {0, 80}}, true), 0.5, K::rect, 4},
      {"triangle", tratti::lungo({{0, 0}, {100, 0}, {50, 90}}, true), 0.5, K::triangle, 3},
      // Corners 30 degrees off square are a plain quadrilateral at strength 0.
      {"rhombus", tratti::lungo({{0, 0}, {100, 0}, {150, 87}, {50, 87}}, true), 0, K::polygon, 4},
      {"ratio 1.15 at strength 1", tratti::giro({0, 0}, 57.5, 50), 1, K::circle, 2},
      {"ratio 1.15 at strength 0", tratti::giro({0, 0}, 57.5, 50), 0, K::ellipse, 3},
  };
  for (const Case& c : cases) {
    const QuickShapeGeometry g = recognise(c.points, c.strength);
    EXPECT_EQ(g.kind, c.kind) << c.name;
    EXPECT_EQ(g.controlPoints.size(), c.controlPoints) << c.name;
    EXPECT_TRUE(g.closed) << c.name;
  }
  // A rectangle starts at the corner whose side runs rightwards.
  const auto rect = recognise(tratti::lungo({{100, 80}, {0, 80}, {0, 0}, {100, 0}}, true), 0.5);
  ASSERT_EQ(rect.controlPoints.size(), 4u);
  EXPECT_GT(rect.controlPoints[1].x() - rect.controlPoints[0].x(), 90.0);
  EXPECT_NEAR(rect.controlPoints[1].y(), rect.controlPoints[0].y(), 1.0);
  const auto circle = recognise(tratti::giro({10, 20}, 50, 50), 0.5);
  EXPECT_NEAR(circle.controlPoints[0].x(), 10, 0.5);
  EXPECT_NEAR(len(circle.controlPoints[1] - circle.controlPoints[0]), 50, 0.5);
}

TEST(RiconosciFormaRapida, NineStraightSidesArePolyline) {
  std::vector<QPointF> star;
  for (int i = 0; i < 9; ++i) {
    const double r = i % 2 ? 60 : 100;
    star.push_back({r * std::cos(2 * kPi * i / 9), r * std::sin(2 * kPi * i / 9)});
  }
  const auto g = recognise(tratti::lungo(star, true), 0.5);
  EXPECT_EQ(g.kind, K::polyline);
  EXPECT_EQ(g.controlPoints.size(), 9u);
  EXPECT_TRUE(g.closed);
}

TEST(RiconosciFormaRapida, OpenStrokes) {
  // 3 % off its chord is a line at every strength.
  for (double s : {0.0, 0.5, 1.0}) {
    const auto g = recognise(tratti::lungo({{0, 0}, {50, 3}, {100, 0}}, false), s);
    EXPECT_EQ(g.kind, K::line) << s;
    EXPECT_EQ(g.controlPoints, (std::vector<QPointF>{{0, 0}, {100, 0}}));
  }
  const auto arc = recognise(tratti::ovale({0, 0}, 80, 80, 0, kPi, 120), 0.5);
  EXPECT_EQ(arc.kind, K::arc);
  ASSERT_EQ(arc.controlPoints.size(), 3u);
  EXPECT_NEAR(arc.controlPoints[1].y(), 80, 1.0);
  const auto zigzag = recognise(tratti::lungo({{0, 0}, {100, 0}, {100, 100}, {200, 100}}, false), 0.5);
  EXPECT_EQ(zigzag.kind, K::polyline);
  EXPECT_EQ(zigzag.controlPoints.size(), 4u);
  EXPECT_FALSE(zigzag.closed);
  std::vector<QPointF> wave;
  for (int i = 0; i <= 300; ++i) wave.push_back({i * 1.0, 30 * std::sin(i / 20.0)});
  const auto curve = recognise(wave, 0.5);
  EXPECT_EQ(curve.kind, K::curve);
  EXPECT_LE(curve.controlPoints.size(), 16u);
}

TEST(RiconosciFormaRapida, AnOpenStrokeIsTheArcUnlessThePolylineFitsBetter) {
  const auto candidate = [](double error) {
    return std::optional<CandidatoForma>(CandidatoForma{{}, error});
  };
  const std::optional<CandidatoForma> none;
  struct Case {
    const char* name;
    std::optional<CandidatoForma> arc, polyline;
    K kind;
  };
  const Case cases[] = {
      {"tie", candidate(0.5), candidate(0.5), K::arc},
      {"arc closer", candidate(0.4), candidate(0.5), K::arc},
      {"polyline closer", candidate(0.5), candidate(0.4), K::polyline},
      {"arc only", candidate(9), none, K::arc},
      {"polyline only", none, candidate(0.1), K::polyline},
      {"neither", none, none, K::curve},
  };
  for (const Case& c : cases) EXPECT_EQ(_arcoOSpezzata(c.arc, c.polyline), c.kind) << c.name;
}

TEST(RiconosciMisure, ArcSweepLimits) {
  const double degree = kPi / 180;
  const auto points = [&](double sweep) { return tratti::ovale({0, 0}, 50, 50, 0, sweep, 127); };
  EXPECT_TRUE(_arco(points(300 * degree), 300, 0.02));
  EXPECT_FALSE(_arco(points(350 * degree), 300, 0.02));  // more than 349.2 degrees
  // Going back and forth is not one arc.
  auto backAndForth = points(kPi);
  const auto back = tratti::ovale({0, 0}, 50, 50, kPi, -kPi / 2, 60);
  backAndForth.insert(backAndForth.end(), back.begin(), back.end());
  EXPECT_FALSE(_arco(backAndForth, 300, 0.02));
}

TEST(RiconosciMisure, FitsAndAngles) {
  EXPECT_NEAR(svolta({0, 0}, {1, 0}, {1, 1}), kPi / 2, 1e-12);
  EXPECT_EQ(svolta({0, 0}, {0, 0}, {1, 1}), 0.0);
  EXPECT_NEAR(svolta({0, 0}, {1, 0}, {0, 0}), kPi, 1e-12);
  EXPECT_EQ(_distanzaDallaRetta({3, 4}, {0, 0}, {0, 0}), 5.0);
  EXPECT_EQ(_distanzaDallaRetta({3, 4}, {0, 0}, {10, 0}), 4.0);
  EXPECT_EQ(storto({{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0, 5),
            std::numeric_limits<double>::infinity());
  EXPECT_EQ(spigoli(tratti::lungo({{0, 0}, {10, 0}, {10, 10}}, false), 1), (std::vector<int>{0, 10, 20}));
  EXPECT_FALSE(incrocio({{1, 0}, {0, 0}}, {{1, 0}, {0, 5}}));
  EXPECT_EQ(*incrocio({{1, 0}, {0, 0}}, {{0, 1}, {5, 5}}), QPointF(5, 0));

  const auto circle = cerchioMigliore(tratti::giro({3, -2}, 20, 20, 60));
  ASSERT_TRUE(circle);
  EXPECT_NEAR(circle->centre.x(), 3, 1e-6);
  EXPECT_NEAR(circle->radius, 20, 1e-6);
  EXPECT_FALSE(cerchioMigliore({{0, 0}, {1, 1}}));
  EXPECT_FALSE(cerchioMigliore({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));  // collinear

  auto ring = tratti::giro({0, 0}, 20, 40, 60);
  ring.pop_back();  // the start again
  const auto oval = ovaleMigliore(ring);
  ASSERT_TRUE(oval);
  EXPECT_NEAR(oval->major, 40, 1e-6);
  EXPECT_NEAR(oval->minor, 20, 1e-6);
  EXPECT_NEAR(oval->axis.x(), 0, 1e-9);
  EXPECT_NEAR(oval->axis.y(), 1, 1e-9);
  EXPECT_FALSE(ovaleMigliore({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));

  // Boxes: an axis-aligned square fills its box; a thin L-shape does not fill half of it.
  const auto box = ShapeRecognizer::fitRotatedRect({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0.5);
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->area, 100, 1e-9);
  const std::vector<QPointF> ell{{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}};
  EXPECT_FALSE(ShapeRecognizer::fitRotatedRect(ell, 0.5));
  EXPECT_TRUE(ShapeRecognizer::fitRotatedRect(ell, 0));
  EXPECT_FALSE(ShapeRecognizer::fitRotatedRect({{0, 0}, {1, 1}, {2, 2}}, 0));
}

}  // namespace
}  // namespace orv
