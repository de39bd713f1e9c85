#include "orv_design_core/src/canvas/canvas_render_needles.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/brushes/needle_footprint.h"
#include "orv_design_core/src/brushes/needle_tip_images.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

using Kind = CanvasOp::Kind;

StampBrush tipBrush() {
  StampBrush b;
  QImage tip(16, 16, QImage::Format_ARGB32_Premultiplied);
  tip.fill(Qt::white);
  b.tipImage = tip;
  return b;
}

DrawStroke needleStroke(const QString& id, std::vector<StrokePoint> points) {
  DrawStroke s;
  s.brushId = id;
  s.width = 6;
  s.color = 0xFF203040;
  s.points = std::move(points);
  return s;
}

std::vector<CanvasOp> draws(const DrawStroke& s, const NeedleStrokePainterInputs& in = {},
                            const StampBrush& brush = tipBrush(), double scala = 1) {
  RecordingCanvas c;
  c.scale(scala, scala);
  _drawNeedleStrokeLikeGpu(c, s, brush, in);
  EXPECT_EQ(c.saveCount(), 1);
  std::vector<CanvasOp> out;
  for (const auto& cmd : c.commands()) {
    if (cmd.kind == Kind::drawImageRect) out.push_back(cmd);
  }
  return out;
}

TEST(NeedleStrokeLikeGpu, NoPointsDrawNothing) {
  EXPECT_TRUE(draws(needleStroke("pen.tip.rl7", {})).empty());
}

TEST(NeedleStrokeLikeGpu, UnknownAndOwnCopyIdsUseTheRoundDotAtItsWiderRadius) {
  for (const char* id : {"pen.tip.nessuno", "pen.tip.rl7#mio2"}) {
    const auto cmds = draws(needleStroke(id, {StrokePoint({10, 10}, 1)}));
    ASSERT_EQ(cmds.size(), 1u) << id;
    const double r = improntaAgo(std::nullopt, 6).radius * 1.54;
    EXPECT_NEAR(cmds[0].rect->width(), 2 * r, 1e-9) << id;
    EXPECT_EQ(cmds[0].paint.colorFilter->color, 0xFF203040u) << id;  // zero years: the stroke's own colour
  }
}

TEST(NeedleStrokeLikeGpu, BundleAtFullPressureHasTheFootprintRadiusAndTurns) {
  const DrawStroke s = needleStroke("pen.tip.mg9", {StrokePoint({0, 0}, 1), StrokePoint({20, 0}, 1)});
  const ImprontaAgo f = improntaAgo(TattooNeedlePreset::mg9, 6);
  ASSERT_TRUE(improntaSeguiDirezione(f));
  RecordingCanvas c;
  _drawNeedleStrokeLikeGpu(c, s, tipBrush(), {});
  int rotations = 0;
  for (const auto& cmd : c.commands()) {
    if (cmd.kind == Kind::drawImageRect) {
      EXPECT_NEAR(cmd.rect->width(), 2 * f.radius, 1e-9);
    }
    if (cmd.kind == Kind::concat) ++rotations;
  }
  EXPECT_GE(rotations, 2);
}

TEST(NeedleStrokeLikeGpu, FaintAndTinyHitsAreSkippedAndLaterHitsStillDraw) {
  DrawStroke s = needleStroke("pen.tip.rl7", {StrokePoint({0, 0}, 1), StrokePoint({5, 0}, 1)});
  s.color = 0x01203040;  // 1/255 × 1 < 0.004
  EXPECT_TRUE(draws(s).empty());
  s.color = 0xFF203040;
  s.width = 0.01;
  EXPECT_TRUE(draws(s).empty());
  s.width = 6;
  s.points.insert(s.points.begin(), StrokePoint({0, 0}, 1, 0, 0, 1, 0.001));
  s.color = 0x80203040;
  // 0.5 × max(0.001, 0.02) = 0.01 draws; the other two draw too.
  EXPECT_EQ(draws(s).size(), 3u);
}

TEST(NeedleStrokeLikeGpu, SamplerBundlesTakeOpacityFromTheSecondExtraValue) {
  const DrawStroke s = needleStroke("machine.tip.rl7", {StrokePoint({0, 0}, 1, 0, 0, 1, 0.25)});
  const auto cmds = draws(s);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].paint.colorFilter->color >> 24, static_cast<quint32>(std::round(0.25 * 255)));
}

TEST(NeedleStrokeLikeGpu, AgedInkAndGrownTipsComeFromTheLiveYearsFirst) {
  const DrawStroke s = needleStroke("pen.tip.rl7", {StrokePoint({0, 0}, 1)});
  ValueNotifier<std::optional<double>> vivi;
  NeedleStrokePainterInputs in{&vivi, 0, false};
  const double young = draws(s, in)[0].rect->width();
  vivi.setValue(10.0);
  const auto cmds = draws(s, in);
  const quint32 aged = pigmentoInvecchiato(s.color, 10);
  EXPECT_EQ(cmds[0].paint.colorFilter->color & 0xFFFFFF, aged & 0xFFFFFF);
  EXPECT_GT(cmds[0].rect->width(), young);
  EXPECT_DOUBLE_EQ(in.anni(), 10);
  vivi.setValue(std::nullopt);
  in.anniPelle = 3;
  EXPECT_DOUBLE_EQ(in.anni(), 3);
}

// On a canvas of no pixels of its own a hit draws the engine's print rastered for its own
// size on the device, below true size and at true size, with or without a brush tip; hits
// of another pressure, or the same hit on a canvas drawn larger, take another raster.
TEST(NeedleStrokeLikeGpu, HitsDrawTheEnginesPrintAtEachHitsSizeWithoutABrushTip) {
  for (const std::optional<double> agoPx : {std::optional<double>{}, std::optional<double>{1.4}}) {
    DrawStroke s = needleStroke("pen.tip.mg9", {StrokePoint({0, 0}, 1), StrokePoint({9, 0}, 0.3)});
    s.agoPx = agoPx;
    const ImprontaAgo f = improntaAgo(TattooNeedlePreset::mg9, 6, std::nullopt, agoPx);
    for (const double scala : {1.0, 3.0}) {
      const auto cmds = draws(s, {}, StampBrush{}, scala);
      ASSERT_EQ(cmds.size(), 2u) << scala;
      for (std::size_t i = 0; i < 2; ++i) {
        const double r = needleHitRadius(f.radius, f.footprint, f.clusterSpread, s.points[i].pressure());
        EXPECT_NEAR(cmds[i].rect->width(), 2 * r, 1e-9) << scala << " " << i;
        EXPECT_EQ(cmds[i].image.cacheKey(), puntaDelMotore(f, r * scala).cacheKey()) << scala << " " << i;
      }
      EXPECT_NE(cmds[0].image.cacheKey(), cmds[1].image.cacheKey()) << scala;
    }
    EXPECT_NE(draws(s, {}, StampBrush{}, 1)[0].image.cacheKey(),
              draws(s, {}, StampBrush{}, 3)[0].image.cacheKey());
  }
}

}  // namespace
}  // namespace orv
