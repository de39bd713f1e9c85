#include "orv_design_core/src/forma_rapida/quick_shape_stroke.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/model/pezzi_fuori_dal_foglio.h"

namespace orv {
namespace {

using K = QuickShapeKind;

TEST(QuickShapeStroke, BrushStrokeAlongTheShape) {
  const auto thin =
      quickShapeStroke("vector.classic", true, 0xFF00FF00u, {K::line, {{0, 0}, {12, 0}}, 2, false}, 0.3);
  ASSERT_EQ(thin->points.size(), 11u);  // every 1.2 units
  EXPECT_NEAR(thin->points[1].position().x(), 1.2, 1e-12);
  EXPECT_EQ(thin->points[0].pressure(), 0.75);
  EXPECT_EQ(thin->width, 2);
  EXPECT_TRUE(thin->penSpeedOpacity);
  EXPECT_TRUE(thin->pressureWidth);
  EXPECT_EQ(thin->wetMix, 0.3);
  EXPECT_EQ(thin->color, 0xFF00FF00u);

  const auto wide =
      quickShapeStroke("pen.tip.rl7", true, 0xFF000000u, {K::line, {{0, 0}, {45, 0}}, 10, false}, 0);
  ASSERT_EQ(wide->points.size(), 11u);  // every 4.5 units
  EXPECT_FALSE(wide->pressureWidth);
  EXPECT_FALSE(wide->penSpeedOpacity);
  EXPECT_EQ(wide->brushId, QString("pen.tip.rl7"));
}

TEST(QuickShapeStroke, MachineStrokeSeedAndSamples) {
  TattooMachineSettings settings;
  settings.color = 0xFF223344u;
  const std::int64_t now = 1'734'000'000'123'456;  // microseconds
  const auto stroke =
      quickShapeMachineStroke(settings, {K::line, {{0, 0}, {60, 0}}, 2, false}, now, [] { return 0.5; });
  EXPECT_EQ(stroke->seed, (now / 1000) & 0x7FFFFFFF);
  EXPECT_GE(stroke->seed, 0);
  EXPECT_LE(stroke->seed, 0x7FFFFFFF);
  EXPECT_EQ(stroke->color, 0xFF223344u);
  EXPECT_EQ(stroke->brushId, machineBrushId(settings.needle));
  EXPECT_EQ(stroke->smoothness, 0.04);
  EXPECT_FALSE(stroke->penSpeedOpacity);
  EXPECT_EQ(stroke->opacityScale, settings.voltageOpacityScale());
  EXPECT_EQ(stroke->width, settings.stampBrushWidth());
  EXPECT_FALSE(stroke->points.empty());
  for (const StrokePoint& p : stroke->points) {
    EXPECT_GE(p.position().x(), -10);
    EXPECT_LE(p.position().x(), 70);
  }
  TattooMachineSettings pen = settings;
  pen.suppressBlowout = true;
  EXPECT_EQ(quickShapeMachineStroke(pen, {K::line, {}, 2, false}, now)->opacityScale, 1.0);
}

std::vector<StrokePoint> path(const std::vector<QPointF>& points) {
  std::vector<StrokePoint> out;
  for (const QPointF& p : points) out.emplace_back(p, 0.4, 0.1, 0.2, 0.3, 0.05);
  return out;
}

TEST(PezziFuoriDalFoglio, CutAtTheSheetEdge) {
  const QRectF sheet(0, 0, 100, 100);
  EXPECT_TRUE(pezziFuoriDalFoglio({}, sheet).empty());
  EXPECT_TRUE(pezziFuoriDalFoglio(path({{10, 10}, {50, 50}, {90, 20}}), sheet).empty());
  EXPECT_TRUE(pezziFuoriDalFoglio(path({{10, 10}}), sheet).empty());
  EXPECT_EQ(pezziFuoriDalFoglio(path({{100, 10}}), sheet).size(), 1u);  // the right edge is outside

  const auto once = pezziFuoriDalFoglio(path({{50, 50}, {150, 50}, {200, 50}}), sheet);
  ASSERT_EQ(once.size(), 1u);
  ASSERT_EQ(once[0].size(), 3u);
  EXPECT_EQ(once[0][0].position(), QPointF(100, 50));
  EXPECT_EQ(once[0][0].replayPressure(), 0.3);
  EXPECT_EQ(once[0][2].position(), QPointF(200, 50));

  const auto outAndBack = pezziFuoriDalFoglio(path({{50, 50}, {150, 50}, {150, 80}, {50, 80}}), sheet);
  ASSERT_EQ(outAndBack.size(), 1u);
  EXPECT_EQ(outAndBack[0].front().position(), QPointF(100, 50));
  EXPECT_EQ(outAndBack[0].back().position(), QPointF(100, 80));

  const auto outside = pezziFuoriDalFoglio(path({{-50, -50}, {-10, -20}, {-30, 150}}), sheet);
  ASSERT_EQ(outside.size(), 1u);
  EXPECT_EQ(outside[0].size(), 3u);
}

TEST(PezziFuoriDalFoglio, ClipAndBounds) {
  const auto t = _dentroDelFoglio({-50, 50}, {150, 50}, QRectF(0, 0, 100, 100));
  ASSERT_TRUE(t);
  EXPECT_DOUBLE_EQ(t->first, 0.25);
  EXPECT_DOUBLE_EQ(t->second, 0.75);
  EXPECT_FALSE(_dentroDelFoglio({-50, -5}, {150, -5}, QRectF(0, 0, 100, 100)));
  EXPECT_EQ(limitiDeiPunti({}), QRectF());
  EXPECT_EQ(limitiDeiPunti(path({{3, 9}, {-1, 4}, {7, 2}})), QRectF(QPointF(-1, 2), QPointF(7, 9)));
}

}  // namespace
}  // namespace orv
