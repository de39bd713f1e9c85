#include "orv_design_core/src/canvas/geometry/disegna_misura.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

using Kind = CanvasOp::Kind;

double labelHeight() {
  QFont font;
  font.setPixelSize(12);
  font.setWeight(QFont::DemiBold);
  return QFontMetricsF(font).height();
}

QPointF pillCentre(const CanvasOp& pill) {
  return pill.path.boundingRect().center();
}

TEST(DisegnaMisura, HorizontalWithLabel) {
  RecordingCanvas c;
  disegnaMisura(c, {{0, 50}, {100, 50}}, 0xFF101010u, QString("10.0 cm"), 2);
  const auto& cmd = c.commands();
  ASSERT_EQ(cmd.size(), 8u);
  EXPECT_EQ(cmd[0].kind, Kind::drawLine);
  EXPECT_EQ(cmd[0].paint.strokeWidth, 2);
  EXPECT_EQ(cmd[0].paint.strokeCap, Qt::RoundCap);
  EXPECT_EQ(cmd[1].kind, Kind::drawLine);  // tick across the start
  EXPECT_NEAR(cmd[1].p1.y() - cmd[1].p0.y(), 13.2, 1e-9);
  EXPECT_EQ(cmd[2].kind, Kind::drawCircle);
  EXPECT_NEAR(cmd[2].radius, 2.4, 1e-12);
  EXPECT_EQ(cmd[5].paint.color, 0xFFFFFFFFu);
  EXPECT_EQ(cmd[6].paint.color, 0xFFD0D0D6u);
  EXPECT_EQ(cmd[7].paint.color, 0xFF44444Cu);
  const QPointF centre = pillCentre(cmd[5]);
  EXPECT_NEAR(centre.x(), 50, 1e-6);
  EXPECT_NEAR(centre.y(), 50 - (2 + 6 + (labelHeight() + 6) / 2), 1e-6);
}

TEST(DisegnaMisura, VerticalLabelStandsToTheRight) {
  RecordingCanvas c;
  disegnaMisura(c, {{50, 100}, {50, 0}}, 0xFF101010u, QString("90°"), 1);
  const auto& cmd = c.commands();
  const QRectF pill = cmd[cmd.size() - 3].path.boundingRect();
  EXPECT_NEAR(pill.left(), 50 + 1 + 6, 1e-6);
}

TEST(DisegnaMisura, WidthClampAnchorsAndDegenerateEnds) {
  RecordingCanvas thin;
  disegnaMisura(thin, {{0, 0}, {10, 0}}, 0xFF000000u, std::nullopt, 0.1);
  EXPECT_EQ(thin.commands()[0].paint.strokeWidth, 0.6);
  EXPECT_EQ(thin.commands().size(), 5u);
  RecordingCanvas thick;
  disegnaMisura(thick, {{0, 0}, {10, 0}}, 0xFF000000u, QString(), 40);
  EXPECT_EQ(thick.commands()[0].paint.strokeWidth, 16);
  EXPECT_EQ(thick.commands().size(), 5u);

  for (int n : {4, 5}) {
    std::vector<QPointF> pts;
    for (int i = 0; i < n; ++i) pts.emplace_back(i * 10, 0);
    pts[2].setY(-30);
    RecordingCanvas c;
    disegnaMisura(c, pts, 0xFF000000u, QString("x"), 1);
    EXPECT_EQ(c.commands()[0].kind, Kind::drawPath);
    EXPECT_NEAR(pillCentre(c.commands()[c.commands().size() - 3]).x(), 20, 1e-6) << n;
  }

  RecordingCanvas same;
  disegnaMisura(same, {{5, 5}, {5, 5}, {30, 5}}, 0xFF000000u, std::nullopt, 1);
  ASSERT_EQ(same.commands().size(), 3u);  // path, then only the end cap
  EXPECT_EQ(same.commands()[1].p0.x(), 30);

  RecordingCanvas one;
  disegnaMisura(one, {{5, 5}}, 0xFF000000u, QString("x"), 1);
  EXPECT_TRUE(one.commands().empty());
}

}  // namespace
}  // namespace orv
