#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_conti.h"

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta_pelle.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

std::vector<double> xs(const std::vector<QPointF>& points) {
  std::vector<double> out;
  for (const QPointF& p : points) out.push_back(p.x());
  return out;
}

TEST(Campiona, PointsComeEveryStepAlongTheStrokeAndItsEndsAlwaysStay) {
  struct Case {
    std::vector<TrattoPx> tratti;
    double passo;
    std::vector<double> want;
    const char* why;
  };
  const Case cases[] = {
      {{{{0, 0}, {10, 0}}}, 4, {0, 4, 8, 10}, "a line 10 long at step 4"},
      {{{{0, 0}, {10, 0}}}, 3, {0, 3, 6, 9, 10}, "at step 3"},
      {{{{0, 0}, {3, 0}}}, 4, {0, 3}, "two points 3 apart: both ends only"},
      {{{{5, 0}}}, 4, {5}, "one point"},
      {{{{2, 0}, {2, 0}, {2, 0}}}, 4, {2}, "all points on one spot"},
      {{{{0, 0}, {1.5, 0}, {3, 0}, {4.5, 0}, {6, 0}, {7.5, 0}, {9, 0}}},
       4,
       {0, 4, 8, 9},
       "segments shorter than the step carry the distance across the joints"},
      {{{{0, 0}, {5, 0}}, {}, {{20, 0}, {23, 0}}}, 4, {0, 4, 5, 20, 23}, "each stroke starts afresh"},
  };
  for (const Case& c : cases) {
    const std::vector<double> got = xs(campiona(c.tratti, c.passo));
    ASSERT_EQ(got.size(), c.want.size()) << c.why;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.why << " point " << i;
  }
}

TEST(RicalcoPainter, GuidesAreDashesOfThreeStepsAndTheLearnersTapIsADot) {
  auto guide = std::make_shared<const std::vector<TrattoPx>>(std::vector<TrattoPx>{{{0, 10}, {30, 10}}});
  auto strokes = std::make_shared<std::vector<TrattoPx>>(std::vector<TrattoPx>{{{40, 40}}});
  const _RicalcoPainter painter(guide, strokes, 0xFF2563EB);
  RecordingCanvas canvas;
  painter.paint(canvas, {100, 100});
  const std::vector<CanvasOp>& ops = canvas.commands();
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_EQ(ops[0].kind, CanvasOp::Kind::drawRect);
  EXPECT_EQ(ops[0].paint.color, 0xFFF3F4F6u);
  // Resampled every 3 px: points 0..10, segments j = 0..9, drawn for j mod 5 in 0, 1, 2.
  const CanvasOp& dashes = ops[1];
  EXPECT_EQ(dashes.paint.strokeWidth, 3);
  EXPECT_NEAR(double(dashes.paint.color >> 24), 0.45 * 255, 1) << "the accent at 45 %";
  QPainterPath want;
  for (const int j : {0, 1, 2, 5, 6, 7}) {
    want.moveTo(3 * j, 10);
    want.lineTo(3 * (j + 1), 10);
  }
  EXPECT_EQ(dashes.path, want);
  EXPECT_EQ(ops[2].kind, CanvasOp::Kind::drawCircle);
  EXPECT_DOUBLE_EQ(ops[2].radius, 1.3) << "as wide as the 2.6 px ink";

  EXPECT_FALSE(_RicalcoPainter(guide, strokes, 0xFF2563EB).shouldRepaint(painter));
  strokes->front().push_back({50, 50});
  EXPECT_TRUE(_RicalcoPainter(guide, strokes, 0xFF2563EB).shouldRepaint(painter)) << "the list grew in place";
}

TEST(PellePainter, TheSkinIsTheGreyTintedSevenPercentTowardsTheAccentAndNeverBlank) {
  EXPECT_EQ(colorePelle(0xFF2563EB), 0xFFE5EAF5u);
  auto stato = std::make_shared<StatoMacchinetta>();
  const _PellePainter painter(stato, 0xFF2563EB);
  QImage image(60, 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainterCanvas canvas(image);
    painter.paint(canvas, {60, 40});
  }
  EXPECT_EQ(image.pixel(5, 5), 0xFFE5EAF5u);
  EXPECT_EQ(image.pixel(55, 35), 0xFFE5EAF5u);
  EXPECT_FALSE(_PellePainter(stato, 0xFF2563EB).shouldRepaint(painter));
  EXPECT_TRUE(_PellePainter(std::make_shared<StatoMacchinetta>(), 0xFF2563EB).shouldRepaint(painter));
}

}  // namespace
}  // namespace orv::ui
