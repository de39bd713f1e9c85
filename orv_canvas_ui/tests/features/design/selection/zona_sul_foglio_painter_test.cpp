#include "orv_canvas_ui/src/features/design/selection/zona_sul_foglio_painter.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "orv_canvas_ui/src/features/design/selection/zona_della_selezione.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

PezzoZona rettangolo(QPointF a, QPointF b, bool togli = false) {
  return PezzoZona{FormaZona::rettangolo, {a, b}, togli};
}

int tratti(const QPainterPath& path) {
  int n = 0;
  for (int i = 0; i < path.elementCount(); ++i) n += path.elementAt(i).isMoveTo();
  return n;
}

std::vector<CanvasOp> painted(const ZonaSulFoglioPainter& painter) {
  RecordingCanvas canvas;
  painter.paint(canvas);
  return canvas.commands();
}

TEST(ZonaSulFoglioPainter, TheZoneIsAPaleLineUnderBlueDashesOfTheSameScreenSizeAtAnyZoom) {
  ZonaDellaSelezione zona;
  zona.aggiungiPezzo(rettangolo({10, 10}, {110, 60}));
  const ZonaSulFoglioPainter painter{&zona, QRectF(0, 0, 400, 300), std::nullopt, 2};
  const std::vector<CanvasOp> ops = painted(painter);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].paint.style, CanvasPaintStyle::stroke);
  EXPECT_EQ(ops[0].paint.color, 0xB3FFFFFFu);
  EXPECT_DOUBLE_EQ(ops[0].paint.strokeWidth, 1.6);  // 3.2 px on screen
  EXPECT_EQ(ops[0].path.boundingRect(), QRectF(10, 10, 100, 50));
  EXPECT_EQ(ops[1].paint.color, ZonaSulFoglioPainter::kBlu);
  EXPECT_DOUBLE_EQ(ops[1].paint.strokeWidth, 0.8);  // 1.6 px
  // Dashes of 3 units every 6 (6 px every 12 at zoom 2) round a 300-unit outline.
  EXPECT_EQ(tratti(ops[1].path), 50);
  EXPECT_NEAR(ops[1].path.length(), 150, 1e-6);

  ZonaSulFoglioPainter flat = painter;
  flat.zoom = 0;
  EXPECT_DOUBLE_EQ(flat.unita(), 1.6);
  EXPECT_TRUE(flat.shouldRepaint(painter));
  EXPECT_FALSE(ZonaSulFoglioPainter(painter).shouldRepaint(painter));

  // An inverted zone is outlined against the sheet too.
  zona.inverti();
  const std::vector<CanvasOp> inverted = painted(painter);
  ASSERT_EQ(inverted.size(), 2u);
  EXPECT_EQ(inverted[0].path.boundingRect(), QRectF(0, 0, 400, 300));
}

TEST(ZonaSulFoglioPainter, NothingForAnEmptyZoneAndOnlyAMarqueeLargerThanAUnitAddsItsOval) {
  ZonaDellaSelezione zona;
  zona.scegliModo(ModoZona::togli);
  zona.aggiungiPezzo(rettangolo({0, 0}, {50, 50}, true));  // cuts nothing out of nothing
  ZonaSulFoglioPainter painter{&zona, QRectF(0, 0, 400, 300), QRectF(0, 0, 0.5, 40), 1};
  EXPECT_TRUE(painted(painter).empty());
  painter.marquee = QRectF(20, 20, 60, 30);
  const std::vector<CanvasOp> ops = painted(painter);
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_NEAR(ops[0].path.boundingRect().width(), 60, 1e-6);
  EXPECT_TRUE(ops[0].path.contains(QPointF(50, 35)));
}

TEST(ZonaSulFoglioPainter, DashesTurnCornersAndStartAgainOnEachContour) {
  QPainterPath two;
  two.moveTo(0, 0);
  two.lineTo(4, 0);
  two.lineTo(4, 4);  // a dash 0..6 turns the corner at 4
  two.moveTo(100, 0);
  two.lineTo(110, 0);
  const QPainterPath dashes = trattiLungoIlPercorso(two, 6);
  EXPECT_EQ(tratti(dashes), 2);
  EXPECT_NEAR(dashes.length(), 6 + 6, 1e-9);
  EXPECT_TRUE(trattiLungoIlPercorso(two, 0).isEmpty());
}

TEST(ZonaSulFoglioPainter, TheEditorPassesTheLiveMarqueeOnlyInTheOvalShape) {
  testing::StrokeEditor e;
  e.state._marqueePointer = 1;
  e.state._marqueeStart = QPointF(80, 60);
  e.state._marqueeCurrent = QPointF(20, 10);
  const DesignScreenZonaSelezione zone(e.state);
  EXPECT_FALSE(zone._zonaSulFoglio(QSizeF(400, 300)).marquee);
  e.state._zonaDellaSelezione.scegliForma(FormaSelezione::ovale);
  const ZonaSulFoglioPainter painter = zone._zonaSulFoglio(QSizeF(400, 300));
  EXPECT_EQ(painter.marquee, QRectF(20, 10, 60, 50));
  EXPECT_EQ(painter.foglio, QRectF(0, 0, 400, 300));
  EXPECT_EQ(painter.zona, &e.state._zonaDellaSelezione);
  e.state._marqueePointer.reset();  // the drag is over
  EXPECT_FALSE(zone._zonaSulFoglio(QSizeF(400, 300)).marquee);
}

}  // namespace
}  // namespace orv::ui
