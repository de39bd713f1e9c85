#include "orv_design_core/src/canvas/canvas_render_stamps.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/brush_registry.h"
#include "orv_design_core/src/canvas/canvas_picture.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/qpainter_canvas.h"

namespace orv {
namespace {

StampBrush brushWith(QString id, double spacing) {
  StampBrush b;
  b.id = std::move(id);
  QImage tip(16, 16, QImage::Format_ARGB32_Premultiplied);
  tip.fill(0xFFFFFFFF);
  b.tipImage = tip;
  b.spacing = spacing;
  return b;
}

DrawStroke strokeOf(std::vector<QPointF> positions) {
  DrawStroke s;
  for (QPointF p : positions) s.points.emplace_back(p, 1.0);
  s.width = 10;
  s.seed = 12345;
  return s;
}

TEST(StampSites, EvenStepsAlongAStraightStroke) {
  const StampBrush brush = brushWith(QStringLiteral("stamp.round"), 0.25);  // step 2.5
  const auto sites = stampSites(strokeOf({{0, 0}, {6, 0}, {11, 0}}), brush);
  std::vector<double> xs;
  for (const StampSite& s : sites) xs.push_back(s.position.x());
  EXPECT_EQ(xs, (std::vector<double>{0, 2.5, 5, 7.5, 10}));
}

TEST(StampSites, StepBounds) {
  EXPECT_DOUBLE_EQ(stampStep(0.001, 10), 0.35);
  EXPECT_DOUBLE_EQ(stampStep(9, 10), 30);
  EXPECT_DOUBLE_EQ(stampStep(1, 0.05), 0.35);  // a tiny brush never stalls below the minimum step
  EXPECT_DOUBLE_EQ(stampStep(std::nan(""), 10), 0.35);
}

TEST(StampSites, CoincidentPointsAndClosedLoops) {
  const StampBrush round = brushWith(QStringLiteral("stamp.round"), 0.1);
  const StampBrush needle = brushWith(QStringLiteral("machine.liner"), 0.1);
  const DrawStroke still = strokeOf({{4, 4}, {4, 4}, {4, 4}});
  EXPECT_TRUE(stampSites(still, round).empty());
  ASSERT_EQ(stampSites(still, needle).size(), 1u);
  const DrawStroke one = strokeOf({{4, 4}});
  EXPECT_EQ(stampSites(one, needle)[0].taper, 1.0);
  const DrawStroke loop = strokeOf({{0, 0}, {10, 0}, {10, 10}, {0.5, 0.5}});
  EXPECT_EQ(stampSites(loop, needle).size(), 3u);
}

TEST(StampStroke, SameSeedSamePixelsOtherSeedOtherScatter) {
  StampBrush brush = brushWith(QStringLiteral("stamp.scatter"), 0.3);
  brush.scatter = 0.8;
  brush.sizeJitter = 0.4;
  brush.angleJitter = 1.0;
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {}, 37.8);
  auto render = [&](std::int64_t seed) {
    QImage image(80, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    DrawStroke s = strokeOf({{10, 20}, {70, 20}});
    s.seed = seed;
    QPainterCanvas canvas(image);
    CanvasRenderStamps(painter)._drawStampStroke(canvas, s, brush);
    canvas.flush();
    return image;
  };
  EXPECT_EQ(render(12345), render(12345));
  EXPECT_NE(render(12345), render(999));
}

TEST(StampStroke, MinimumDiameterAndDispatchThroughTheRegistry) {
  StampBrush brush = brushWith(QStringLiteral("test.stamp.min"), 0.5);
  brush.pressureToSize = 1;
  BrushRegistry::instance().registerBrush(std::make_shared<StampBrush>(brush));
  DrawStroke s = strokeOf({{20, 20}});
  s.points = {StrokePoint({20, 20}, 0.0)};
  s.brushId = brush.id;
  const DesignCanvasPainter painter(0, 0xFFFFFFFF, {}, 37.8);
  RecordingCanvas canvas;
  CanvasRenderStrokes(painter)._drawStroke(canvas, s);
  const QStringList log = canvas.log();
  ASSERT_EQ(log.size(), 4);  // save, translate, stamp, restore
  // pressure 0.22 after the curve: 0.22 x 10 x 0.5 (mid-stroke taper 1) = 1.1 < 0.32 x 10.
  EXPECT_TRUE(log[2].contains(QStringLiteral("-> (-1.6,-1.6 3.2x3.2)"))) << log[2].toStdString();
}

TEST(StampRandom, DeterministicUniformDraws) {
  StampRandom a(42), b(42 + (std::int64_t(1) << 31));  // only the low 31 bits count
  for (int i = 0; i < 100; ++i) {
    const double x = a.next();
    EXPECT_EQ(x, b.next());
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
}

}  // namespace
}  // namespace orv
