#include "orv_canvas_ui/src/features/design/screen/stroke/tratteggi_scelti.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/sheets/measure_line_preview_painter.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

std::vector<QLineF> linesOf(const RecordingCanvas& canvas) {
  std::vector<QLineF> out;
  for (const CanvasOp& op : canvas.commands())
    if (op.kind == CanvasOp::Kind::drawLine) out.emplace_back(op.p0, op.p1);
  return out;
}

TEST(TratteggiScelti, DashesAreFiveLongEveryNineFromEachCorner) {
  struct Case {
    QPointF a, b;
    std::vector<QLineF> dashes;
  };
  const std::vector<Case> cases = {
      {{0, 0}, {20, 0}, {QLineF(0, 0, 5, 0), QLineF(9, 0, 14, 0), QLineF(18, 0, 20, 0)}},
      {{0, 10}, {0, 0}, {QLineF(0, 10, 0, 5), QLineF(0, 1, 0, 0)}},
      {{3, 3}, {3.5, 3.5}, {}},
      {{0, 0}, {1, 0}, {QLineF(0, 0, 1, 0)}},
  };
  for (const Case& c : cases) EXPECT_EQ(tratteggio(c.a, c.b), c.dashes) << c.a.x() << "," << c.a.y();
}

TEST(TratteggiScelti, EachRectangleIsMappedCornerByCornerThroughTheMatrix) {
  RecordingCanvas none;
  TratteggiScelti{.foglioASchermo = identityViewMatrix()}.paint(none);
  EXPECT_TRUE(none.commands().empty());

  // A quarter turn and a shift: the outline is the turned quadrilateral, not a box around it.
  ViewMatrix turn = identityViewMatrix();
  turn[0] = 0, turn[1] = 1, turn[4] = -1, turn[5] = 0, turn[12] = 100, turn[13] = 50;
  RecordingCanvas canvas;
  TratteggiScelti{.rettangoli = {QRectF(0, 0, 18, 9)}, .foglioASchermo = turn}.paint(canvas);
  const std::vector<QLineF> lines = linesOf(canvas);
  ASSERT_EQ(lines.size(), 2u + 1u + 2u + 1u);
  EXPECT_EQ(lines.front().p1(), QPointF(100, 50));  // top-left first
  EXPECT_EQ(lines.front().p2(), QPointF(100, 55));  // along the turned top edge
  EXPECT_EQ(lines[2].p1(), QPointF(100, 68));       // top-right corner
  EXPECT_EQ(lines[2].p2(), QPointF(95, 68));
  const CanvasOp& first = canvas.commands().front();
  EXPECT_DOUBLE_EQ(first.paint.strokeWidth, 1.2);
  EXPECT_EQ(first.paint.color >> 24, std::uint32_t(std::lround(0.85 * 255)));
}

TEST(TratteggiScelti, RepaintsOnlyWhenTheMatrixOrARectangleChanged) {
  const TratteggiScelti a{.rettangoli = {QRectF(0, 0, 10, 10)}, .foglioASchermo = identityViewMatrix()};
  TratteggiScelti b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  b.rettangoli[0].translate(1, 0);
  EXPECT_TRUE(b.shouldRepaint(a));
  b = a;
  b.foglioASchermo[12] = 3;
  EXPECT_TRUE(b.shouldRepaint(a));
  b = a;
  b.rettangoli.push_back(QRectF(0, 0, 10, 10));
  EXPECT_TRUE(b.shouldRepaint(a));
}

TEST(MeasureLinePreviewPainter, DrawsInTheMeasureGreyAndRepaintsOnPointsLabelOrWidth) {
  const MeasureLinePreviewPainter a{
      .punti = {{0, 0}, {50, 0}}, .etichetta = QStringLiteral("1.0 cm"), .spessore = 2};
  RecordingCanvas canvas;
  a.paint(canvas);
  bool grey = false;
  for (const CanvasOp& op : canvas.commands())
    grey = grey || op.paint.color == MeasureLinePreviewPainter::kColore;
  EXPECT_TRUE(grey);
  MeasureLinePreviewPainter b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  for (const auto& change : std::vector<std::function<void(MeasureLinePreviewPainter&)>>{
           [](MeasureLinePreviewPainter& p) {
             p.punti.back() = {51, 0};
           },
           [](MeasureLinePreviewPainter& p) { p.etichetta.reset(); },
           [](MeasureLinePreviewPainter& p) { p.spessore = 3; }}) {
    b = a;
    change(b);
    EXPECT_TRUE(b.shouldRepaint(a));
  }
}

}  // namespace
}  // namespace orv::ui
