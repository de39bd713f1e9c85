#include "orv_design_core/src/forma_rapida/tratto_della_forma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_design_core/src/forma_rapida/shape_recognizer.h"
#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

using K = QuickShapeKind;

std::vector<StrokePoint> along(const std::vector<QPointF>& points, double pressure = 0.5) {
  std::vector<StrokePoint> out;
  for (const QPointF& p : points) out.emplace_back(p, pressure);
  return out;
}

TEST(TrattoDellaForma, HelpersOnEqualSteps) {
  EXPECT_EQ(_lunghezze({{0, 0}, {3, 4}, {3, 10}}), (std::vector<double>{0, 5, 11}));
  EXPECT_TRUE(_aPassiUguali({}, 5).empty());
  EXPECT_EQ(_aPassiUguali({{1, 1}, {1, 1}}, 3), (std::vector<QPointF>{{1, 1}, {1, 1}, {1, 1}}));
  const auto eq = _aPassiUguali({{0, 0}, {10, 0}, {10, 10}}, 5);
  ASSERT_EQ(eq.size(), 5u);
  EXPECT_EQ(eq[0], QPointF(0, 0));
  EXPECT_EQ(eq[2], QPointF(10, 0));
  EXPECT_EQ(eq[3], QPointF(10, 5));
  EXPECT_EQ(eq[4], QPointF(10, 10));
  std::vector<StrokePoint> ramp{StrokePoint({0, 0}, 0.0), StrokePoint({127, 0}, 1.0)};
  const auto pressures = _valoriAPassiUguali(ramp);
  ASSERT_EQ(pressures.size(), 128u);
  EXPECT_NEAR(pressures[64], 64.0 / 127.0, 1e-12);
  EXPECT_EQ(_valoriAPassiUguali({StrokePoint({2, 2}, 0.3)}), std::vector<double>(128, 0.3));
}

TEST(TrattoDellaForma, FinalPauseIsDropped) {
  std::vector<QPointF> path;
  for (int x = 0; x <= 100; x += 10) path.emplace_back(x, 0);
  for (int k = 0; k < 5; ++k) path.emplace_back(100 + 0.3 * k, 0.2 * k);
  const auto kept = _senzaSosta(along(path));
  ASSERT_EQ(kept.size(), 11u);  // up to the first sample of the final cluster
  EXPECT_EQ(kept.back().position(), QPointF(100, 0));
  const auto two = _senzaSosta(along({{0, 0}, {0.1, 0}, {0.2, 0}}));
  EXPECT_EQ(two.size(), 2u);
}

TEST(TrattoDellaForma, OpenLineDrawnBackwards) {
  const QuickShapeGeometry line{K::line, {{0, 0}, {100, 0}}, 2, false};
  std::vector<QPointF> hand;
  for (int x = 100; x >= 0; x -= 5) hand.emplace_back(x, 2.0);
  const auto match = TrattoDellaForma::da(line, along(hand, 0.6));
  ASSERT_TRUE(match);
  EXPECT_TRUE(match->rovescio);
  EXPECT_EQ(match->spostamento, 0);
  EXPECT_NEAR(match->scarti[0].y(), 2.0, 1e-9);
  const auto exact = match->punti(line, 1.0);
  ASSERT_EQ(exact.size(), 128u);
  EXPECT_NEAR(exact.front().position().x(), 100, 1e-9);
  EXPECT_NEAR(exact.back().position().x(), 0, 1e-9);
  for (const StrokePoint& p : exact) {
    EXPECT_NEAR(p.position().y(), 0.0, 1e-9);
    EXPECT_NEAR(p.pressure(), 0.6, 1e-12);
    EXPECT_EQ(p.tilt(), 0.0);
  }
  const auto hands = match->punti(line, 0.0);
  for (const StrokePoint& p : hands) EXPECT_NEAR(p.position().y(), 2.0, 1e-9);
}

TEST(TrattoDellaForma, ClosedCircleTracedAgainstItsOrder) {
  const QuickShapeGeometry circle{K::circle, {{0, 0}, {50, 0}}, 2, true};
  // The outline starts at (50, 0) and runs with growing angle; the hand starts at the
  // bottom (angle −90°, screen top) and runs the other way.
  std::vector<QPointF> hand;
  for (int k = 0; k <= 72; ++k) {
    const double a = -std::numbers::pi / 2 - k * 2 * std::numbers::pi / 72;
    hand.emplace_back(50 * std::cos(a), 50 * std::sin(a));
  }
  const auto match = TrattoDellaForma::da(circle, along(hand));
  ASSERT_TRUE(match);
  EXPECT_TRUE(match->rovescio);
  const auto outline = _aPassiUguali(_campioniDi(circle), 128);
  EXPECT_LT(len(outline[static_cast<size_t>(match->spostamento)] - hand.front()), 3.0);
  const auto pts = match->punti(circle, 1.0);
  ASSERT_GE(pts.size(), 128u);
  EXPECT_LT(len(pts.front().position() - hand.front()), 3.0);
  // It runs in the hand's direction: the second sample turns to smaller angles.
  const double a0 = std::atan2(pts[0].position().y(), pts[0].position().x());
  const double a1 = std::atan2(pts[5].position().y(), pts[5].position().x());
  EXPECT_LT(std::remainder(a1 - a0, 2 * kPi), 0.0);
  for (const StrokePoint& p : pts) EXPECT_NEAR(len(p.position()), 50.0, 0.2);
}

TEST(TrattoDellaForma, TooShortGivesNothing) {
  const QuickShapeGeometry line{K::line, {{0, 0}, {100, 0}}, 2, false};
  EXPECT_FALSE(TrattoDellaForma::da(line, along({{1, 1}})));
  const QuickShapeGeometry dot{K::line, {{0, 0}}, 2, false};
  const auto match = TrattoDellaForma::da(line, along({{0, 0}, {50, 0}}));
  ASSERT_TRUE(match);
  EXPECT_TRUE(match->punti(dot, 1.0).empty());
}

TEST(TrattoDellaForma, MatchingIndex) {
  EXPECT_EQ(TrattoDellaForma::_preso(128, 5, 10, false), 15);
  EXPECT_EQ(TrattoDellaForma::_preso(128, 15, 10, true), 123);
  EXPECT_EQ(TrattoDellaForma::_preso(128, 5, 10, true, false), 122);
  EXPECT_EQ(TrattoDellaForma::_preso(128, 5, 10, false, false), 5);
  EXPECT_NEAR(_interpolaD({0, 10, 20}, true, 2.5), 10.0, 1e-12);
  EXPECT_NEAR(_interpolaD({0, 10, 20}, false, 2.5), 20.0, 1e-12);
}

}  // namespace
}  // namespace orv
