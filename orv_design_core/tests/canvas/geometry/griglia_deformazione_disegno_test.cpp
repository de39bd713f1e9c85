#include "orv_design_core/src/canvas/geometry/griglia_deformazione_disegno.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

using Kind = CanvasOp::Kind;

int count(const RecordingCanvas& c, Kind kind) {
  return static_cast<int>(std::count_if(c.commands().begin(), c.commands().end(),
                                        [kind](const CanvasOp& cmd) { return cmd.kind == kind; }));
}

QImage halves() {
  QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) image.setPixel(x, y, x < 4 ? 0xFFFF0000u : 0xFF0000FFu);
  }
  return image;
}

TEST(GrigliaDeformazioneDisegno, BakeOfAnEvenGridRedrawsTheImage) {
  const auto grid = GrigliaDeformazione::dalRettangolo(QRectF(10, 20, 40, 20));
  const std::optional<GrigliaCotta> baked = QCoro::waitFor(cuociGrigliaDeformazione(grid, halves()));
  ASSERT_TRUE(baked);
  EXPECT_NEAR(baked->bounds.left(), 10, 1e-9);
  EXPECT_NEAR(baked->bounds.width(), 40, 1e-9);
  ASSERT_EQ(baked->image.size(), QSize(40, 20));
  EXPECT_EQ(QColor::fromRgba(baked->image.pixel(5, 10)), QColor(255, 0, 0));
  EXPECT_EQ(QColor::fromRgba(baked->image.pixel(35, 10)), QColor(0, 0, 255));
}

TEST(GrigliaDeformazioneDisegno, BakeSizeLimits) {
  const auto tiny = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 3.9, 40));
  EXPECT_FALSE(QCoro::waitFor(cuociGrigliaDeformazione(tiny, halves())));
  const auto huge = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 6000, 3000), 2, 2);
  const auto baked = QCoro::waitFor(cuociGrigliaDeformazione(huge, halves()));
  ASSERT_TRUE(baked);
  EXPECT_EQ(baked->image.size(), QSize(4096, 2048));
  EXPECT_NEAR(baked->bounds.width(), 6000, 1e-9);
}

TEST(GrigliaDeformazioneDisegno, Handles) {
  RecordingCanvas seven;
  disegnaManiglieGriglia(seven, GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 60, 60), 7, 7));
  EXPECT_EQ(count(seven, Kind::drawPath), 14);
  EXPECT_EQ(count(seven, Kind::drawCircle), 98);
  const CanvasOp& line = seven.commands().front();
  EXPECT_EQ(line.paint.color, 0x8C3B82F6u);
  EXPECT_EQ(line.path.elementCount(), 16 * 6 + 1);
  RecordingCanvas tooMany;
  disegnaManiglieGriglia(tooMany, GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 60, 60), 7, 8));
  EXPECT_TRUE(tooMany.commands().empty());
}

TEST(GrigliaDeformazioneDisegno, BrushCircle) {
  RecordingCanvas none;
  disegnaCerchioModella(none, {5, 5}, 0);
  EXPECT_TRUE(none.commands().empty());
  RecordingCanvas c;
  disegnaCerchioModella(c, {5, 5}, 30);
  ASSERT_EQ(c.commands().size(), 19u);
  EXPECT_EQ(c.commands()[0].kind, Kind::drawCircle);
  EXPECT_EQ(c.commands()[0].paint.color, 0x143B82F6u);
  // The first dash starts at 0 degrees, on the +x side of the circle.
  const QPointF start = c.commands()[1].path.elementAt(0);
  EXPECT_NEAR(start.x(), 35, 1e-9);
  EXPECT_NEAR(start.y(), 5, 1e-9);
  const QPointF end = c.commands()[1].path.currentPosition();
  EXPECT_GT(end.y(), 5);  // clockwise on screen
}

}  // namespace
}  // namespace orv
