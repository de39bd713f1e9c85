#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include "orv_design_core/tests/canvas/canvas_test_support.h"

namespace orv {
namespace {

double deg(double d) {
  return d * std::numbers::pi / 180.0;
}

DrawStrokePtr strokeAt(QPointF p, double azimuth = 0.0) {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint(p, 0.7, 0.2, azimuth, 0.5, 0.1)};
  s->isMeasureQuote = false;
  return s;
}

MachineStrokePtr dotAt(QPointF p, double da) {
  MachineDot d;
  d.position = p;
  d.da = da;
  d.r = 3;
  d.b = true;
  return std::make_shared<MachineStroke>(std::vector<MachineDot>{d}, 0xFF112233u);
}

CanvasSymmetryConfig config(bool v, bool h, int axes, double angle = 0, bool mandala = false) {
  return {QPointF(100, 100), v, h, axes, angle, mandala};
}

TEST(SymmetryVariants, NoSymmetryGivesTheStrokeItself) {
  const DrawStrokePtr s = strokeAt({120, 90});
  for (int axes : {0, 1}) {
    const auto out = symmetryStrokeVariants(s, config(false, false, axes));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], s);
  }
}

TEST(SymmetryVariants, MirrorModes) {
  const DrawStrokePtr s = strokeAt({120, 90});
  const auto v = symmetryStrokeVariants(s, config(true, false, 1));
  ASSERT_EQ(v.size(), 2u);
  expectNear(v[1]->points[0].position(), {80, 90});
  const auto h = symmetryStrokeVariants(s, config(false, true, 0));
  ASSERT_EQ(h.size(), 2u);
  expectNear(h[1]->points[0].position(), {120, 110});
  const auto both = symmetryStrokeVariants(s, config(true, true, 0));
  ASSERT_EQ(both.size(), 4u);
  EXPECT_EQ(both[0], s);
  expectNear(both[1]->points[0].position(), {80, 90});
  expectNear(both[2]->points[0].position(), {120, 110});
  expectNear(both[3]->points[0].position(), {80, 110});
  // At 90 degrees the two axes swap roles.
  const auto turned = symmetryStrokeVariants(s, config(true, true, 0, std::numbers::pi / 2));
  expectNear(turned[1]->points[0].position(), {120, 110});
  expectNear(turned[2]->points[0].position(), {80, 90});
  // Only the position changes; the sample keeps its other values.
  const StrokePoint& m = both[1]->points[0];
  EXPECT_EQ(m.pressure(), 0.7);
  EXPECT_EQ(m.replayPressure(), 0.5);
  EXPECT_EQ(both[1]->seed, s->seed);
}

TEST(SymmetryVariants, RadialIgnoresMirrorFlags) {
  const DrawStrokePtr s = strokeAt({110, 100}, 0.25);
  const auto out = symmetryStrokeVariants(s, config(true, true, 4, 0.3));
  ASSERT_EQ(out.size(), 4u);
  expectNear(out[1]->points[0].position(), {100, 110});
  expectNear(out[2]->points[0].position(), {90, 100});
  expectNear(out[3]->points[0].position(), {100, 90});
  EXPECT_DOUBLE_EQ(out[1]->points[0].azimuth(), 0.25 + 2 * std::numbers::pi / 4);
}

TEST(SymmetryVariants, MandalaOrder) {
  const DrawStrokePtr s = strokeAt({110, 90});
  const auto out = symmetryStrokeVariants(s, config(false, false, 3, 0, true));
  ASSERT_EQ(out.size(), 6u);
  expectNear(out[3]->points[0].position(), {110, 110});
  const QPointF turned120 = out[1]->points[0].position();
  const double a = 2 * std::numbers::pi / 3;
  expectNear(turned120,
             {100 + 10 * std::cos(a) + 10 * std::sin(a), 100 + 10 * std::sin(a) - 10 * std::cos(a)});
  expectNear(out[4]->points[0].position(),
             {100 + 10 * std::cos(a) - 10 * std::sin(a), 100 + 10 * std::sin(a) + 10 * std::cos(a)});
}

TEST(SymmetryVariants, EmptyStrokeStillGetsCopies) {
  auto s = std::make_shared<DrawStroke>();
  const auto out = symmetryStrokeVariants(s, config(false, false, 5));
  ASSERT_EQ(out.size(), 5u);
  EXPECT_TRUE(out[4]->points.empty());
}

TEST(SymmetryVariants, MirroredDirectionsFollowTheAxis) {
  // With an unturned axis the reflection is π − a across the vertical and −a across the
  // horizontal axis.
  EXPECT_DOUBLE_EQ(mirrorSymmetryDirection(0.3, true, 0), std::numbers::pi - 0.3);
  EXPECT_DOUBLE_EQ(mirrorSymmetryDirection(0.3, false, 0), -0.3);
  // A turned axis: a direction along the axis stays along it, one across it flips.
  for (double theta : {0.0, deg(30), deg(90), deg(-47)}) {
    const QPointF c(100, 100);
    const QPointF along(c.x() + std::cos(theta), c.y() + std::sin(theta));
    for (double a : {0.3, 1.9, -2.4}) {
      for (bool vertical : {false, true}) {
        // The mirrored direction is the direction between the mirrored points.
        const QPointF from = c + QPointF(5, 7);
        const QPointF to = from + QPointF(std::cos(a), std::sin(a));
        const QPointF mf = mirrorSymmetryPoint(from, c, vertical, theta);
        const QPointF mt = mirrorSymmetryPoint(to, c, vertical, theta);
        const double expected = std::atan2(mt.y() - mf.y(), mt.x() - mf.x());
        const double got = mirrorSymmetryDirection(a, vertical, theta);
        EXPECT_NEAR(std::remainder(got - expected, 2 * std::numbers::pi), 0.0, 1e-9)
            << theta << " " << a << " " << vertical;
      }
    }
    expectNear(mirrorSymmetryPoint(along, c, false, theta), along);
  }
}

TEST(SymmetryVariants, MachineCopies) {
  const MachineStrokePtr m = dotAt({120, 90}, 0.3);
  m->escapesSheet = true;
  const auto v = symmetryMachineVariants(m, config(true, false, 0));
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0], m);
  expectNear(v[1]->dots[0].position, {80, 90});
  EXPECT_DOUBLE_EQ(v[1]->dots[0].da, std::numbers::pi - 0.3);
  EXPECT_EQ(v[1]->dots[0].r, 3);
  EXPECT_TRUE(v[1]->dots[0].b);
  EXPECT_EQ(v[1]->ink, 0xFF112233u);
  EXPECT_FALSE(v[1]->escapesSheet);
  const auto r = symmetryMachineVariants(m, config(false, false, 2));
  EXPECT_DOUBLE_EQ(r[1]->dots[0].da, 0.3 + std::numbers::pi);
  const MachineDot md = mirrorMachineDot(m->dots[0], {100, 100}, false, deg(45));
  EXPECT_DOUBLE_EQ(md.da, 2 * deg(45) - 0.3);
  // A drawn stroke's azimuth is reflected the same way.
  const auto s = symmetryStrokeVariants(strokeAt({120, 90}, 0.4), config(false, true, 0, deg(20)));
  EXPECT_DOUBLE_EQ(s[1]->points[0].azimuth(), 2 * deg(20) - 0.4);
}

TEST(SymmetryVariants, AngleDegreesAndSnap) {
  EXPECT_EQ(gradiGiroSimmetria(-std::numbers::pi / 2), 270);
  EXPECT_EQ(gradiGiroSimmetria(2 * std::numbers::pi), 0);
  EXPECT_EQ(gradiGiroSimmetria(deg(359.5)), 0);
  EXPECT_EQ(gradiGiroSimmetria(deg(-0.4)), 0);
  EXPECT_EQ(gradiGiroSimmetria(deg(-0.6)), 359);
  EXPECT_NEAR(giroSimmetriaAScatti(deg(18)), deg(15), 1e-12);
  EXPECT_NEAR(giroSimmetriaAScatti(deg(3.9)), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(giroSimmetriaAScatti(0.2617993877991494 + 0.06981317007977318), 0.2617993877991494);
  EXPECT_DOUBLE_EQ(giroSimmetriaAScatti(deg(4.1)), deg(4.1));
  EXPECT_DOUBLE_EQ(giroSimmetriaAScatti(deg(20)), deg(20));
  EXPECT_NEAR(giroSimmetriaAScatti(deg(344)), deg(345), 1e-12);
  EXPECT_NEAR(giroSimmetriaAScatti(deg(-18)), deg(-15), 1e-12);
  EXPECT_NEAR(giroSimmetriaAScatti(deg(359)), 2 * std::numbers::pi, 1e-12);
}

}  // namespace
}  // namespace orv
