#include "orv_design_core/src/photo/ritocco_sfumino.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/photo/ritocco_gpu.h"
#include "orv_design_core/src/photo/tone_curve.h"

namespace orv {
namespace {

// A w x h buffer, left half black and right half white, opaque.
std::vector<std::uint8_t> halves(int w, int h) {
  std::vector<std::uint8_t> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto v = std::uint8_t(x < w / 2 ? 0 : 255);
      px.insert(px.end(), {v, v, v, 255});
    }
  return px;
}

TEST(RitoccoSfumino, OnePointOnlyLoadsAndStrengthZeroPaintsNothing) {
  std::vector<std::uint8_t> px = halves(20, 10);
  const auto before = px;
  RitoccoSfumino::applica(px, 20, 10, {QPointF(10, 5)}, std::nullopt, 4, 0.9);
  EXPECT_EQ(px, before);
  RitoccoSfumino::applica(px, 20, 10, {QPointF(6, 5), QPointF(14, 5)}, std::nullopt, 4, 0);
  EXPECT_EQ(px, before);
  RitoccoSfumino::applica(px, 20, 10, {QPointF(6, 5), QPointF(14, 5)}, std::nullopt, 4, 0.9);
  EXPECT_NE(px, before);
  EXPECT_LT(px[(5 * 20 + 12) * 4], 255);  // black carried into the white
  EXPECT_EQ(RitoccoSfumino(1, 0.2).strength(), 0.98);
  EXPECT_EQ(RitoccoSfumino(1, 0.2).radius(), 1);
  EXPECT_EQ(RitoccoSfumino(0.5, 900).radius(), 400);
}

TEST(RitoccoSfumino, PressuresCountOnlyOnePerPointAndNeverBelowTheFloor) {
  const std::vector<QPointF> points = {QPointF(6, 5), QPointF(14, 5)};
  const auto run = [&](const std::optional<std::vector<double>>& pressures) {
    std::vector<std::uint8_t> px = halves(20, 10);
    RitoccoSfumino::applica(px, 20, 10, points, pressures, 4, 0.9);
    return px;
  };
  EXPECT_EQ(run(std::vector<double>{0.3}), run(std::nullopt));
  EXPECT_EQ(run(std::vector<double>{0.01, 0.01}), run(std::vector<double>{0.15, 0.15}));
  EXPECT_NE(run(std::vector<double>{0.15, 0.15}), run(std::nullopt));
}

TEST(RitoccoSfumino, NearTheBorderLoadsEdgePixelsAndPaintsInside) {
  std::vector<std::uint8_t> px(4 * 4 * 4, 0);
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  px[0] = 255;  // a red corner
  RitoccoSfumino brush(0.9, 3);
  brush.tocca(px, 4, 4, QPointF(0, 0), 1);
  brush.tocca(px, 4, 4, QPointF(3, 3), 1);
  EXPECT_GT(px[(1 * 4 + 1) * 4], 0);
  std::vector<std::uint8_t> empty;
  RitoccoSfumino(0.5, 3).tocca(empty, 0, 0, QPointF(0, 0), 1);
}

TEST(RitoccoGpu, LightenAndDarkenCurvesMoveTheBandCentre) {
  const auto lighten = ToneCurve::buildLut(RitoccoGpu::curva(RitoccoStrumento::schiarisci, ToneRange::medi));
  EXPECT_EQ(lighten[128], 168);
  EXPECT_EQ(lighten[0], 0);
  EXPECT_EQ(lighten[255], 255);
  const auto darken = ToneCurve::buildLut(RitoccoGpu::curva(RitoccoStrumento::scurisci, ToneRange::luci));
  EXPECT_EQ(darken[192], 152);
  EXPECT_EQ(darken[255], 255);
  EXPECT_EQ(RitoccoGpu::curva(RitoccoStrumento::scurisci, ToneRange::ombre)[1], QPointF(64, 24));
}

}  // namespace
}  // namespace orv
