#include "orv_canvas_ui/src/features/design/screen/stroke/anteprima_secchiello_painter.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

// A square with a square hole, and a stray two-point piece.
AnteprimaSecchielloPainter ringPreview() {
  AnteprimaSecchielloPainter p;
  p.contorni = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}, {{1, 1}, {2, 2}}};
  p.foglioASchermo = multiplyViewMatrix(viewTranslation(5, 0), viewUniformScale(2));
  p.colore = 0xFF102030;
  return p;
}

TEST(AnteprimaSecchielloPainter, FillsEvenOddAt45PercentAndEdgesTheOutlinesOnTheScreen) {
  RecordingCanvas canvas;
  ringPreview().paint(canvas);
  ASSERT_EQ(canvas.commands().size(), 2u);
  const CanvasOp& fill = canvas.commands()[0];
  const CanvasOp& edge = canvas.commands()[1];
  ASSERT_EQ(fill.kind, CanvasOp::Kind::drawPath);
  EXPECT_EQ(fill.paint.style, CanvasPaintStyle::fill);
  EXPECT_EQ(fill.paint.color >> 24, 115u);  // 45 % of 255, rounded
  EXPECT_EQ(fill.paint.color & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(fill.path.fillRule(), Qt::OddEvenFill);
  EXPECT_EQ(fill.path.boundingRect(), QRectF(5, 0, 20, 20)) << "mapped to the screen";
  EXPECT_TRUE(fill.path.contains(QPointF(7, 2)));
  EXPECT_FALSE(fill.path.contains(QPointF(15, 10))) << "the hole stays open";
  ASSERT_EQ(edge.kind, CanvasOp::Kind::drawPath);
  EXPECT_EQ(edge.paint.style, CanvasPaintStyle::stroke);
  EXPECT_EQ(edge.paint.strokeWidth, 1.5);
  EXPECT_EQ(edge.paint.color, 0xFF102030u);

  RecordingCanvas none;
  AnteprimaSecchielloPainter empty;
  empty.contorni = {{{0, 0}, {1, 1}}};
  empty.paint(none);
  EXPECT_TRUE(none.commands().empty());
}

TEST(AnteprimaSecchielloPainter, RepaintsForOtherOutlinesColourOrView) {
  const AnteprimaSecchielloPainter base = ringPreview();
  struct Case {
    const char* what;
    void (*change)(AnteprimaSecchielloPainter&);
    bool repaints;
  };
  const Case cases[] = {
      {"the same", [](AnteprimaSecchielloPainter&) {}, false},
      {"another colour", [](AnteprimaSecchielloPainter& p) { p.colore = 0xFF000000; }, true},
      {"another outline", [](AnteprimaSecchielloPainter& p) { p.contorni.pop_back(); }, true},
      {"the view moved", [](AnteprimaSecchielloPainter& p) { p.foglioASchermo = identityViewMatrix(); },
       true},
  };
  for (const Case& c : cases) {
    AnteprimaSecchielloPainter next = base;
    c.change(next);
    EXPECT_EQ(next.shouldRepaint(base), c.repaints) << c.what;
  }
}

}  // namespace
}  // namespace orv::ui
