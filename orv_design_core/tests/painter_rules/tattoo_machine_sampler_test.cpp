#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_design_core/src/model/machine_stroke_compact.h"
#include "platform/tests/micros_test_support.h"

namespace orv {
namespace {

using P = TattooNeedlePreset;

TattooMachineSampler::UniformRandom constant(double v) {
  return [v] { return v; };
}

TEST(TattooMachine, FrequencyByVoltage) {
  EXPECT_NEAR(tattooMachineHzFromVoltage(7), 108.5714, 1e-4);
  EXPECT_DOUBLE_EQ(tattooMachineHzFromVoltage(11.5), 166);
  EXPECT_DOUBLE_EQ(tattooMachineHzFromVoltage(2), 40);
  EXPECT_DOUBLE_EQ(tattooMachineHzFromVoltage(30), 172);
  EXPECT_DOUBLE_EQ(tattooMachineHzFromVoltage(8), 120 + 16.0 / 3);
  EXPECT_DOUBLE_EQ(tattooMachineHzFromVoltage(std::nan("")), 40);
  EXPECT_EQ(_hzLerp(1, 5, 1, 9, 3), 5);
}

TEST(TattooMachine, SettingsAndDerivedValues) {
  TattooMachineSettings m;
  EXPECT_EQ(m.needle, P::rl7);
  EXPECT_EQ(m.voltage, 7);
  EXPECT_EQ(m.color, 0xFF000000u);
  EXPECT_FALSE(m.agoPx);
  EXPECT_NEAR(m.cyclesPerSecond(), 108.57, 0.01);
  EXPECT_DOUBLE_EQ(m.voltageNorm(), 3.0 / 8);
  EXPECT_DOUBLE_EQ(m.diameterScale(), 1);
  EXPECT_DOUBLE_EQ(m.stampBrushWidth(), 1.06 * 2.6 * (1 + 0.1 * (0.375 - 0.5)));
  EXPECT_DOUBLE_EQ(m.voltageOpacityScale(), 0.9 * (0.65 + 0.35 * 0.375));

  TattooMachineSettings pen = TattooMachineSettings::forPenNeedle(0xFF12121A, P::rl7);
  EXPECT_EQ(pen.voltage, 11.5);
  EXPECT_DOUBLE_EQ(pen.cyclesPerSecond(), 166);
  EXPECT_EQ(pen.inkDensity, 0.92);
  EXPECT_EQ(pen.skinResistance, 0.52);
  EXPECT_TRUE(pen.suppressBlowout);

  m.voltage = 9.5;
  m.needle = P::mg9;
  m.strokeMm = 4;
  TattooMachineSettings sim = m.simSenzaBlowout();
  EXPECT_EQ(sim.voltage, 9.5);
  EXPECT_EQ(sim.needle, P::mg9);
  EXPECT_EQ(sim.strokeMm, 4);
  EXPECT_TRUE(sim.suppressBlowout);
  EXPECT_EQ(sim.inkDensity, 0.92);

  m.needleDiameterMm = 10;
  EXPECT_EQ(m.diameterScale(), 1.2);
  m.needle = P::fm18;
  m.strokeMm = 10;
  m.voltage = 12;
  EXPECT_EQ(m.stampBrushWidth(), std::min(48.0, 1.58 * 1.2 * 2.6 * 1.35 * 1.05));
}

TEST(TattooMachine, BlowoutRisk) {
  // p 0.8, skin 0.2, stroke 4.5 mm: strokeFactor 1, depth 0.876, off 0.356, deep 0.196.
  const double risk = TattooMachineSettings::blowoutRisk(0.8, 0.2, 4.5);
  EXPECT_NEAR(risk, 0.52 * 0.8 + 0.28 + 0.42 * 0.196 + 0.18 * 0.8 - 0.12 * (1 - 0.356 / 0.48), 1e-12);
  EXPECT_NEAR(TattooMachineSettings::blowoutRisk(0, 1, 1), -0.12 * (1 - 0.52 / 0.48), 1e-12);
  EXPECT_EQ(TattooMachineSettings::blowoutRisk(3, 0, 9), 1);
}

TEST(TattooMachineSampler, ZeroMoveMakesNoDotsAndKeepsTimeAndSpeed) {
  TattooMachineSampler s(constant(0.5));
  TattooMachineSettings m;
  s.reset({10, 10}, 5 * kMs);
  s.dipInk();
  std::vector<MachineDot> dots;
  s.sampleTo({10, 10}, 9 * kMs, dots, m, 0.5, 0, 0, std::nullopt, false);
  EXPECT_TRUE(dots.empty());
  EXPECT_EQ(s.lastTime(), 5 * kMs);
  EXPECT_EQ(s.lastSpeed(), 140);
  EXPECT_EQ(s.smoothedSpeed(), 140);
}

TEST(TattooMachineSampler, TimeStepsAreClamped) {
  TattooMachineSettings m;
  std::vector<MachineDot> dots;
  TattooMachineSampler fresh(constant(0.5));
  fresh.sampleTo({8, 0}, 0, dots, m, 0.5, 0, 0, std::nullopt, false);
  EXPECT_DOUBLE_EQ(fresh.lastSpeed(), 8 / 0.016);
  EXPECT_DOUBLE_EQ(fresh.smoothedSpeed(), 0.38 * 500 + 0.62 * 140);

  struct Case {
    std::int64_t stepUs;
    double ms;
  };
  for (Case c : {Case{2 * kMs, 8}, {500 * kMs, 120}, {30 * kMs + 999, 30}, {-5 * kMs, 8}}) {
    TattooMachineSampler s(constant(0.5));
    s.reset({0, 0}, 1000 * kMs);
    s.sampleTo({6, 0}, 1000 * kMs + c.stepUs, dots, m, 0.5, 0, 0, std::nullopt, false);
    EXPECT_DOUBLE_EQ(s.lastSpeed(), 6 / (c.ms / 1000)) << c.stepUs;
  }

  // In-between samples reuse the previous speed and leave their distance pending.
  TattooMachineSampler s(constant(0.5));
  s.reset({0, 0}, 0);
  s.sampleTo({4, 0}, 20 * kMs, dots, m, 0.5, 0, 0, std::nullopt, false);
  s.sampleTo({6, 0}, 20 * kMs, dots, m, 0.5, 0, 0, std::nullopt, true);
  EXPECT_DOUBLE_EQ(s.lastSpeed(), 200);
  EXPECT_DOUBLE_EQ(s.pendingPx(), 2);
  s.sampleTo({10, 0}, 40 * kMs, dots, m, 0.5, 0, 0, std::nullopt, false);
  EXPECT_DOUBLE_EQ(s.lastSpeed(), 6 / 0.02);
  EXPECT_EQ(s.pendingPx(), 0);
}

// Steady horizontal strokes: 10 px every 20 ms (500 px/s).
std::vector<MachineDot> steadyStroke(TattooMachineSampler& s, const TattooMachineSettings& m, int moves,
                                     double pressure = 0.5, double phi = 0,
                                     const std::optional<NeedleStrokeLiveTuning>& t = std::nullopt) {
  std::vector<MachineDot> dots;
  s.reset({0, 0}, 0);
  s.dipInk();
  for (int i = 1; i <= moves; ++i)
    s.sampleTo({10.0 * i, 0}, i * 20 * kMs, dots, m, pressure, phi, 0, t, false);
  return dots;
}

TEST(TattooMachineSampler, HitsLeaveOneDotPerNeedleAlongTheMotion) {
  TattooMachineSettings m;
  TattooMachineSampler s(constant(0.5));
  auto dots = steadyStroke(s, m, 10);
  ASSERT_FALSE(dots.empty());
  ASSERT_EQ(dots.size() % 7, 0u);
  const double L = 500 / tattooMachineHzFromVoltage(7);
  // The centre needle of each hit (track 0) sits on the path, one spacing apart.
  EXPECT_NEAR(dots[0].position.x(), L, 1e-9);
  EXPECT_NEAR(dots[0].position.y(), 0, 1e-9);
  EXPECT_NEAR(dots[7].position.x() - dots[0].position.x(), L, 1e-9);
  EXPECT_EQ(dots.size() / 7, size_t(std::floor(100 / L + 1e-9)));
  EXPECT_NEAR(s.carryPx(), 100 - L * (dots.size() / 7), 1e-9);
  for (const MachineDot& d : dots) {
    EXPECT_EQ(d.sp, 500);
    EXPECT_FALSE(d.b);
    EXPECT_EQ(d.ts, 1);
    EXPECT_NEAR(d.da, 0, 1e-12);
  }
}

TEST(TattooMachineSampler, InkDepletesToHalfAndDipRestoresIt) {
  TattooMachineSettings m;
  TattooMachineSampler s(constant(0.5));
  auto dots = steadyStroke(s, m, 400);  // 4000 px of hits
  const double L = 500 / tattooMachineHzFromVoltage(7);
  const double first = dots[0].o;
  const double firstQ = L / 1800;
  const double late = dots[dots.size() - 7].o;
  EXPECT_NEAR(late / first, 0.5 / (1 - firstQ), 1e-9);
  EXPECT_DOUBLE_EQ(dots[dots.size() - 14].o, late);
  EXPECT_GT(s.inkTravelPx(), 1800);
  s.dipInk();
  EXPECT_EQ(s.inkTravelPx(), 0);
}

TEST(TattooMachineSampler, BlowoutHitsNeedPressureDepthAndRisk) {
  TattooMachineSettings m;
  m.strokeMm = 4.5;
  m.skinResistance = 0;
  TattooMachineSampler s(constant(0.5));
  auto hard = steadyStroke(s, m, 3, 0.9);
  ASSERT_FALSE(hard.empty());
  for (const auto& d : hard) EXPECT_TRUE(d.b);
  auto soft = steadyStroke(s, m, 3, 0.3);
  for (const auto& d : soft) EXPECT_FALSE(d.b);
  // Blowout dots are 14 % larger than the same hit without blowout.
  TattooMachineSettings pen = m;
  pen.suppressBlowout = true;
  auto suppressed = steadyStroke(s, pen, 3, 0.9);
  ASSERT_EQ(suppressed.size(), hard.size());
  for (const auto& d : suppressed) EXPECT_FALSE(d.b);
  EXPECT_NEAR(hard[0].r / suppressed[0].r, 1.14, 1e-9);
  // Pushed along the azimuth when it exceeds 0.04 rad.
  auto pushed = steadyStroke(s, m, 3, 0.9, std::numbers::pi / 2);
  const double risk = TattooMachineSettings::blowoutRisk(0.9, 0, 4.5);
  EXPECT_NEAR(pushed[0].position.y() - hard[0].position.y(), 0.11 * barSpreadPx(P::rl7) * risk, 1e-9);
}

TEST(TattooMachineSampler, JitterShrinksWithTheNeedleCount) {
  struct Case {
    P needle;
    double K;
  };
  for (Case c : {Case{P::rl3, 1.0}, {P::rl5, 0.82}, {P::rl7, 0.68}, {P::rm9, 0.52}}) {
    TattooMachineSettings m;
    m.needle = c.needle;
    TattooMachineSampler low(constant(0.0)), high(constant(0.5));
    auto a = steadyStroke(low, m, 2);
    auto b = steadyStroke(high, m, 2);
    ASSERT_EQ(a.size(), b.size());
    const double amp = (0.35 + 0.18 * barSpreadPx(c.needle)) * c.K * 0.85;
    EXPECT_NEAR(b[0].position.x() - a[0].position.x(), amp, 1e-9) << presetName(c.needle).toStdString();
  }
}

// The first hit of a stroke on the editor's machine (rl7, 7 V, 3.2 mm, ink 0.9, skin 0.5),
// every random draw 0.5: opacity and radius of the centre needle (track 0, weight 1) and of the
// first ring needle (weight 0.98), worked out by hand from the hit formulas.
//  - fast: 10 px in 20 ms (500 px/s), pressure 0.5: speed fade k = smoothstep(5/9), spacing
//    500/108.57 px, full dwell, no blowout;
//  - slow: 1 px in 20 ms (50 px/s), pressure 0.8, pressure-opacity blend 0.6: slow boost
//    4/9, dwell 1 - 0.675 (6/11)^3, spacing 0.4605 px (coverage 0.34), a blowout hit.
TEST(TattooMachineSampler, FirstHitDotsHaveTheirWorkedOutOpacityAndRadius) {
  struct Case {
    const char* name;
    double step;
    double pressure;
    double pressureOpacityBlend;
    bool blowout;
    double centreO, ringO, radius;
  };
  const Case cases[] = {
      {"fast", 10, 0.5, 0, false, 0.721464799144721, 0.7070355031618265, 0.853499310084225},
      {"slow", 1, 0.8, 0.6, true, 0.2600207104265018, 0.2548202962179718, 1.4368690744161645},
  };
  for (const Case& c : cases) {
    TattooMachineSettings m;
    NeedleStrokeLiveTuning t;
    t.pressureOpacityBlend = c.pressureOpacityBlend;
    TattooMachineSampler s(constant(0.5));
    std::vector<MachineDot> dots;
    s.reset({0, 0}, 0);
    s.dipInk();
    s.sampleTo({c.step, 0}, 20 * kMs, dots, m, c.pressure, 0, 0, t, false);
    ASSERT_GE(dots.size(), 7u) << c.name;
    EXPECT_EQ(dots[0].b, c.blowout) << c.name;
    EXPECT_NEAR(dots[0].o, c.centreO, 1e-12) << c.name;
    EXPECT_NEAR(dots[1].o, c.ringO, 1e-12) << c.name;
    EXPECT_NEAR(dots[0].r, c.radius, 1e-12) << c.name;
    EXPECT_NEAR(dots[1].r, c.radius, 1e-12) << c.name;
  }
}

TEST(TattooMachineSampler, HugeJumpsHaveBoundedHits) {
  TattooMachineSettings m;
  m.needle = P::rm49;
  TattooMachineSampler s(constant(0.5));
  NeedleStrokeLiveTuning t;
  t.spacingMinPx = 0.05;
  std::vector<MachineDot> dots;
  s.reset({0, 0}, 0);
  s.sampleTo({0.01, 0}, 120 * kMs, dots, m, 0.5, 0, 0, t, false);  // nearly still: speed 0
  s.sampleTo({100000, 0}, 120 * kMs, dots, m, 0.5, 0, 0, t, true);
  EXPECT_LE(dots.size(), size_t((TattooMachineSampler::kMaxHitsPerMove + 1) * 49));
  EXPECT_GT(dots.size(), 0u);
}

TEST(TattooMachineSampler, BundlesAverageIntoStrokePoints) {
  TattooMachineSettings m;
  m.needle = P::rl3;
  std::vector<MachineDot> dots = {{{0, 0}, 1, 0.88, false, 1.2, 0, 0},
                                  {{3, 0}, 1, 0.44, false, 1.2, 0, 0},
                                  {{0, 3}, 1, 0.0, false, 1.5, 0, 0},
                                  {{9, 9}, 1, 0.5, false, 1, 0, 0}};
  DrawStroke stroke;
  TattooMachineSampler::appendBundlesFromScratch(dots, m, stroke, 0.8, 0.3, 0.5);
  ASSERT_EQ(stroke.points.size(), 1u);
  const StrokePoint& p = stroke.points[0];
  EXPECT_EQ(p.position(), QPointF(1, 1));
  EXPECT_DOUBLE_EQ(p.pressure(), 0.8 * (0.44 / 0.88));
  EXPECT_DOUBLE_EQ(p.tilt(), 0.5 * 1.3);
  EXPECT_EQ(p.azimuth(), 0.3);
  EXPECT_EQ(p.replayPressure(), 0.8);
  EXPECT_DOUBLE_EQ(*p.replayTilt(), 0.44);

  TattooMachineSampler s(constant(0.5));
  DrawStroke live;
  s.reset({0, 0}, 0);
  s.sampleBundlesToDrawStroke(live, {50, 0}, 20 * kMs, dots, m, 0.5);
  EXPECT_EQ(live.points.size(), dots.size() / 3);
  EXPECT_FALSE(live.points.empty());
}

TEST(TattooMachineSampler, ReleaseBurst) {
  TattooMachineSettings m;
  m.strokeMm = 4.5;
  m.skinResistance = 0;
  TattooMachineSampler s(constant(0.5));
  std::vector<MachineDot> dots;
  s.appendReleaseBlowout({5, 5}, 77 * kMs, dots, m, false, 0.95, 0, 0.4);
  ASSERT_FALSE(dots.empty());
  EXPECT_EQ(s.lastTime(), 77 * kMs);
  for (const auto& d : dots) {
    EXPECT_TRUE(d.b);
    EXPECT_EQ(d.sp, 0);
    EXPECT_DOUBLE_EQ(d.ts, 1.1);
    EXPECT_NEAR(std::hypot(d.position.x() - 5, d.position.y() - 5), (0.4 + 1.15 * 0.5) * barSpreadPx(P::rl7),
                1e-9);
  }
  const double risk = TattooMachineSettings::blowoutRisk(0.95, 0, 4.5);
  const double strength = (0.55 / 0.6) * std::clamp((risk - 0.38) / 0.62, 0.0, 1.0);
  EXPECT_EQ(dots.size(),
            size_t(std::max(std::lround((risk > 0.82 ? 6 : 4) * strength * std::pow(0.95, 1.15)), 1L)));

  std::vector<MachineDot> none;
  s.appendReleaseBlowout({5, 5}, 0, none, m, true, 0.95, 0, 0);
  s.appendReleaseBlowout({5, 5}, 0, none, TattooMachineSettings::forPenNeedle(0, P::rl7), false, 0.95, 0, 0);
  s.appendReleaseBlowout({5, 5}, 0, none, m, false, 0.39, 0, 0);
  EXPECT_TRUE(none.empty());

  // A faint burst takes the opacity floor.
  m.strokeMm = 9;
  std::vector<MachineDot> light;
  s.appendReleaseBlowout({0, 0}, 0, light, m, false, 0.6, 0, 0);
  ASSERT_FALSE(light.empty());
  for (const auto& d : light) EXPECT_EQ(d.o, 0.06);
}

TEST(WristBar, FollowsEarlySegmentsThenSettles) {
  BarraDelPolso bar;
  EXPECT_FALSE(bar.avanza({0, 0}, {0, 0}));
  EXPECT_DOUBLE_EQ(*bar.avanza({0, 0}, {1, 1}), std::atan2(1, 1));
  EXPECT_DOUBLE_EQ(*bar.avanza({1, 1}, {1, 3}), std::numbers::pi / 2);
  // Past 2 px and under 12 px of window the angle stays.
  EXPECT_DOUBLE_EQ(*bar.avanza({1, 3}, {6, 3}), std::numbers::pi / 2);
  // A long straight run turns the bar towards the chord, as an axis.
  double a = 0;
  for (int i = 1; i <= 60; ++i) a = *bar.avanza({6.0 + 2 * (i - 1), 3}, {6.0 + 2 * i, 3});
  EXPECT_NEAR(std::remainder(a, std::numbers::pi), 0, 1e-3);

  EXPECT_DOUBLE_EQ(_scartoAssi(std::numbers::pi, 0), 0);
  EXPECT_NEAR(_scartoAssi(0.1 + std::numbers::pi, 0), 0.1, 1e-12);
  EXPECT_NEAR(_scartoAssi(-0.1, 0), -0.1, 1e-12);
  EXPECT_NEAR(_scartoAssi(std::numbers::pi / 2, 0), std::numbers::pi / 2, 1e-12);
}

// A bar settled upright (pi/2) on a 3 px start, then a horizontal run: no turn before 12 px
// of window; then each segment turns it by the axis difference to the chord times len / 8.
TEST(WristBar, TurnsTowardsTheChordOnlyOnceTheWindowHoldsTwelvePixels) {
  constexpr double pi = std::numbers::pi;
  BarraDelPolso bar;
  ASSERT_DOUBLE_EQ(*bar.avanza({0, 0}, {0, 3}), pi / 2);
  EXPECT_DOUBLE_EQ(*bar.avanza({0, 3}, {4, 3}), pi / 2);
  EXPECT_DOUBLE_EQ(*bar.avanza({4, 3}, {8, 3}), pi / 2);
  EXPECT_DOUBLE_EQ(*bar.avanza({8, 3}, {11.99, 3}), pi / 2);  // 11.99 px: still too short
  // 12.99 px: the chord (0) is a quarter turn away as an axis; a 1 px step takes 1/8 of it.
  EXPECT_NEAR(*bar.avanza({11.99, 3}, {12.99, 3}), pi / 2 + pi / 2 / 8, 1e-12);
  const double before = *bar.angle();
  EXPECT_NEAR(*bar.avanza({12.99, 3}, {20.99, 3}), before + _scartoAssi(0, before),
              1e-12);  // 8 px: all of it
}

// The window is straight while its turns add up to at most 0.025 of its length: a bump of
// 0.38 px in 12 px (turns 0.283 against 0.301) lets the bar turn, one of 0.42 px does not.
TEST(WristBar, ACurvingWindowHoldsTheBar) {
  constexpr double pi = std::numbers::pi;
  for (const auto& [bump, turns] : {std::pair{0.0, true}, {0.38, true}, {0.42, false}, {1.0, false}}) {
    BarraDelPolso bar;
    bar.avanza({0, 0}, {0, 3});
    bar.avanza({0, 3}, {4, 3});
    bar.avanza({4, 3}, {8, 3 + bump});
    const double angle = *bar.avanza({8, 3 + bump}, {12, 3});
    EXPECT_EQ(angle != pi / 2, turns) << "bump " << bump;
  }
}

// The window keeps the last 24 px of path (and the segment reaching past them): a sharp
// bump (turns of pi/4 and pi/2) holds the bar while 20 px of straight path follow it, and
// has left the window once 24 px do.
TEST(WristBar, TheWindowForgetsABumpOnceTwentyFourPixelsFollowIt) {
  BarraDelPolso bar;
  bar.avanza({0, 0}, {0, 3});
  bar.avanza({0, 3}, {4, 3});
  bar.avanza({4, 3}, {8, 7});
  bar.avanza({8, 7}, {12, 3});
  std::vector<bool> moved;
  double x = 12;
  for (int i = 0; i < 6; ++i, x += 4) {
    const double before = *bar.angle();
    moved.push_back(*bar.avanza({x, 3}, {x + 4, 3}) != before);
  }
  EXPECT_EQ(moved, (std::vector<bool>{false, false, false, false, false, true}));
}

TEST(WristBar, AnglesOfAFinishedStroke) {
  EXPECT_FALSE(angoliBarraDelTratto(std::vector<QPointF>{}));
  EXPECT_FALSE(angoliBarraDelTratto(std::vector<QPointF>{{1, 1}}));
  EXPECT_FALSE(angoliBarraDelTratto(std::vector<QPointF>{{1, 1}, {1, 1}}));
  auto angles = angoliBarraDelTratto(std::vector<QPointF>{{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 2}});
  ASSERT_TRUE(angles);
  ASSERT_EQ(angles->size(), 5u);
  for (double a : *angles) EXPECT_DOUBLE_EQ(a, std::numbers::pi / 2);
}

TEST(MachineStrokeCompact, DecimationKeepsBothEnds) {
  std::vector<StrokePoint> pts;
  for (int i = 0; i < 10; ++i) pts.emplace_back(QPointF(i, 0));
  EXPECT_EQ(MachineStrokeCompact::decimatePoints(pts, 10), pts);
  EXPECT_EQ(MachineStrokeCompact::decimatePoints(pts, 50), pts);
  auto two = MachineStrokeCompact::decimatePoints(pts, 1);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].position().x(), 0);
  EXPECT_EQ(two[1].position().x(), 9);
  auto four = MachineStrokeCompact::decimatePoints(pts, 4);
  ASSERT_EQ(four.size(), 4u);
  EXPECT_EQ(four[1].position().x(), 3);
  EXPECT_EQ(four[2].position().x(), 6);
  EXPECT_EQ(four[3].position().x(), 9);
  EXPECT_TRUE(MachineStrokeCompact::decimatePoints({}, -1).empty());

  auto machine = std::make_shared<DrawStroke>();
  machine->brushId = QStringLiteral("machine.tip.rl7");
  machine->points.assign(6000, StrokePoint(QPointF(1, 2)));
  auto pen = std::make_shared<DrawStroke>();
  pen->brushId = QStringLiteral("pen.tip.rl7");
  pen->points.assign(6000, StrokePoint(QPointF(1, 2)));
  auto baked = MachineStrokeCompact::strokesForBake({machine, pen});
  EXPECT_EQ(baked[0]->points.size(), 5600u);
  EXPECT_EQ(baked[1], pen);
  EXPECT_EQ(machine->points.size(), 6000u);
  EXPECT_EQ(MachineStrokeCompact::compactStroke(machine), machine);
  EXPECT_EQ(MachineStrokeCompact::compactStroke(machine, 100)->points.size(), 100u);
}

}  // namespace
}  // namespace orv
