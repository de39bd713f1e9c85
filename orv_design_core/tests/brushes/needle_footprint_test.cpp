#include "orv_design_core/src/brushes/needle_footprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

using P = TattooNeedlePreset;

TEST(NeedleFootprint, DrawingRecords) {
  EXPECT_EQ(improntaAgo(std::nullopt, 12), (ImprontaAgo{12, 1, 0, 0.24, 0, 0, 7}));
  const ImprontaAgo rl7 = improntaAgo(P::rl7, 10);
  EXPECT_DOUBLE_EQ(rl7.radius, 10 * (0.055 * 7 + 0.62));
  EXPECT_NEAR(rl7.radius, 10.05, 1e-12);
  EXPECT_EQ(rl7.footprint, 0);
  EXPECT_EQ(improntaAgo(P::rl7, 10, 2).needleCount, 3);
  EXPECT_EQ(improntaAgo(P::rl7, 10, 100).needleCount, 64);

  EXPECT_EQ(improntaAgo(P::rs7, 10).centerNeedle, 1);
  EXPECT_EQ(improntaAgo(P::rs14, 10).centerNeedle, 0);
  EXPECT_EQ(improntaAgo(P::rs7, 10).footprint, 1);
  EXPECT_EQ(improntaAgo(P::rm9, 10).edgeFade, 0.72);
  EXPECT_EQ(improntaAgo(P::mg9, 10).footprint, 4);
  EXPECT_EQ(improntaAgo(P::fl7, 10).footprint, 5);

  // A shader print follows its needles, not the stroke width.
  const ImprontaAgo rs = improntaAgo(P::rs11, 3);
  EXPECT_EQ(rs, improntaAgo(P::rs11, 300));
  const double s = std::clamp(1.22 * 0.55 * 1.15, 0.5, 1.7);
  const double d = 10 * 0.5 * 1.7 * s;
  const double e = std::max(1.6 * s + d, 2.6 * s);
  EXPECT_DOUBLE_EQ(rs.radius, e);
  EXPECT_DOUBLE_EQ(rs.clusterSpread, std::clamp(d / e, 0.05, 0.95));
  EXPECT_DOUBLE_EQ(rs.dotMicro, std::clamp(s / e, 0.03, 0.5));

  for (double px : {0.0, -2.0}) EXPECT_LT(improntaAgo(P::rm9, 10, std::nullopt, px).footprint, 10);
}

TEST(NeedleFootprint, TrueSizeRecords) {
  const ImprontaAgo rm = improntaAgo(P::rm9, 10, std::nullopt, 2.0);
  EXPECT_EQ(rm.footprint, 12);
  EXPECT_EQ(rm.edgeFade, 0.2);
  const double W = larghezzaFascioInAghi(NeedleFamily::rm, 9);
  EXPECT_DOUBLE_EQ(rm.radius, W / 2 * 2.0 / 0.865);
  EXPECT_DOUBLE_EQ(rm.clusterSpread, 2 / W);
  EXPECT_EQ(improntaAgoVera(P::fl5, 70, 1).needleCount, 64);
  EXPECT_EQ(improntaAgoVera(P::rl3, std::nullopt, 1).footprint, 10);
}

TEST(NeedleFootprint, BundleGeometry) {
  EXPECT_NEAR(anelloRosetta(5), 0.5 / std::sin(std::numbers::pi / 5), 1e-12);
  EXPECT_NEAR(anelloRosetta(5), 0.8507, 1e-4);
  EXPECT_DOUBLE_EQ(anelloRosetta(7), 1);
  EXPECT_DOUBLE_EQ(anelloRosetta(19), 2);
  EXPECT_DOUBLE_EQ(larghezzaFascioInAghi(NeedleFamily::fl, 5), 5.5);
  EXPECT_DOUBLE_EQ(larghezzaFascioInAghi(NeedleFamily::rl, 7), 2 * (1 + 0.65));
  EXPECT_EQ(dischettoInAghi(NeedleFamily::fl), 0.75);
  EXPECT_EQ(famigliaDaImpronta(13), NeedleFamily::mg);
  EXPECT_EQ(famigliaDaImpronta(3), NeedleFamily::mg);
  EXPECT_EQ(famigliaDaImpronta(10), NeedleFamily::rl);
  EXPECT_EQ(famigliaDaImpronta(-9), NeedleFamily::rs);
  EXPECT_EQ(famigliaDaImpronta(15), NeedleFamily::fl);

  // rl7: a grown centre needle then a ring of six at radius 1.
  const AgoDelFascio centre = agoDelFascio(NeedleFamily::rl, 7, 0);
  EXPECT_DOUBLE_EQ(centre.radius, std::max(0.65, 1 - 0.65 - 0.05));
  const AgoDelFascio ring = agoDelFascio(NeedleFamily::rl, 7, 1);
  EXPECT_NEAR(std::hypot(ring.x, ring.y), 1, 1e-12);
  EXPECT_NEAR(std::atan2(ring.y, ring.x), 0.32, 1e-12);
  // rs19: centre, inner hexagon at 1.2 (scaled ring), outer ring.
  EXPECT_NEAR(std::hypot(agoDelFascio(NeedleFamily::rs, 19, 3).x, agoDelFascio(NeedleFamily::rs, 19, 3).y),
              1.2, 1e-12);
  const AgoDelFascio tri = agoDelFascio(NeedleFamily::rs, 14, 0);
  EXPECT_NEAR(std::hypot(tri.x, tri.y), 1.2 / std::sqrt(3.0), 1e-12);
  const AgoDelFascio fl = agoDelFascio(NeedleFamily::fl, 5, 0);
  EXPECT_EQ(fl.x, -2);
  const AgoDelFascio rmEnd = agoDelFascio(NeedleFamily::rm, 9, 0);
  EXPECT_DOUBLE_EQ(rmEnd.ink, 0.8);
  EXPECT_DOUBLE_EQ(rmEnd.y, -0.43);
  EXPECT_DOUBLE_EQ(agoDelFascio(NeedleFamily::mg, 9, 1).y, 0.43);
}

TEST(NeedleFootprint, CoverageShapes) {
  const double aa = aaGpu(128);
  EXPECT_DOUBLE_EQ(aaGpu(0.2), 1);
  EXPECT_DOUBLE_EQ(aaGpu(500), 0.02);
  EXPECT_NEAR(alphaRoundLiner7(0, 0, aa), 1, 1e-9);
  EXPECT_EQ(alphaRoundLiner7(0.95, 0.95, aa), 0);

  // A row footprint whose spread is too small falls back to the round liner shape.
  ImprontaAgo flatTiny{10, 0, 0.0005, 0.1, 0, 4, 9};
  EXPECT_EQ(alphaImprontaAgo(flatTiny, 0.3, 0.1, aa), alphaRoundLiner7(0.3, 0.1, aa));
  EXPECT_FALSE(improntaSeguiDirezione(flatTiny));

  // The ring: full cover on a needle, none between the ring and the centre of an even ring.
  const ImprontaAgo rs = improntaAgo(P::rs14, 1);
  const double v = 0.32;
  EXPECT_NEAR(alphaImprontaAgo(rs, std::cos(v) * rs.clusterSpread + std::sin(2.3 * v + 0.4) * 0.0152,
                               std::sin(v) * rs.clusterSpread + std::cos(1.7 * v) * 0.0152, aa),
              1, 1e-9);
  EXPECT_EQ(alphaImprontaAgo(rs, 0, 0, aa), 0);

  // Rows run down the square: the flat row has cover along x = ±2r, nothing far sideways.
  const ImprontaAgo mg = improntaAgo(P::mg9, 1);
  EXPECT_GT(alphaImprontaAgo(mg, 2 * mg.dotMicro, 0, aa), 0.9);
  EXPECT_EQ(alphaImprontaAgo(mg, 0.9, 0, aa), 0);

  // True size: full cover saturates at 0.825.
  const ImprontaAgo vera = improntaAgoVera(P::fl5, std::nullopt, 1);
  const double mid = alphaImprontaAgo(vera, 0, 0, aa);
  EXPECT_GT(mid, 0.5);
  EXPECT_LE(mid, 0.825);
}

TEST(NeedleFootprint, TurningAndAgeingRadius) {
  struct Case {
    int code;
    bool turns;
  };
  for (Case c : {Case{0, false},
                 {1, false},
                 {10, false},
                 {11, false},
                 {2, true},
                 {4, true},
                 {5, true},
                 {12, true},
                 {14, true},
                 {15, true}}) {
    ImprontaAgo rec{1, 0, 0.5, 0.1, 0, c.code, 7};
    EXPECT_EQ(improntaSeguiDirezione(rec), c.turns) << c.code;
  }
  EXPECT_EQ(raggioAgoImpronta({1, 0, 0.4, 0.1, 0, 12, 7}), 0.2);
  EXPECT_EQ(raggioAgoImpronta({1, 0, 0.4, 0.1, 0, 0, 7}), 0.24);
  EXPECT_EQ(raggioAgoImpronta({1, 0, 0.0001, 0.1, 0, 4, 7}), 0.24);
  EXPECT_EQ(raggioAgoImpronta({1, 0, 0.4, 0.01, 0, 4, 7}), 0.02);
}

TEST(NeedleFootprint, BrushIdToPreset) {
  EXPECT_EQ(presetAgoDaBrushId(QStringLiteral("pen.tip.rs9")), P::rs9);
  EXPECT_EQ(presetAgoDaBrushId(QStringLiteral("machine.tip.fm18")), P::fm18);
  EXPECT_FALSE(presetAgoDaBrushId(QStringLiteral("machine.tip.zz9")));
  EXPECT_FALSE(presetAgoDaBrushId(QStringLiteral("stamp.inker")));
  EXPECT_FALSE(presetAgoDaBrushId(QStringLiteral("machine.liner")));
  EXPECT_FALSE(presetAgoDaBrushId(std::nullopt));
}

TEST(NeedleFootprint, GpuTipPixels) {
  const int side = 64;
  const auto px = pixelImprontaAgoGpu(side, P::rl7);
  ASSERT_EQ(px.size(), size_t(side * side * 4));
  auto alphaAt = [&](int row, int col) { return px[(size_t(row) * side + col) * 4 + 3]; };
  EXPECT_GT(alphaAt(32, 32), 240);
  EXPECT_EQ(alphaAt(0, 0), 0);
  for (size_t i = 0; i < px.size(); i += 4) {
    if (px[i + 3] > 0) {
      ASSERT_EQ(px[i], 255);
    }
  }
  EXPECT_TRUE(pixelImprontaAgoGpu(0, P::rl7).empty());
}

}  // namespace
}  // namespace orv
