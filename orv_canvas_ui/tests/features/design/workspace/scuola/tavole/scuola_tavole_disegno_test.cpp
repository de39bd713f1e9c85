#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_disegno.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_forme.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_kit.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kAccentoDisegno = 0xFF2563EB;

std::vector<CanvasOp> registraDisegno(const PittoreTavola& pittore, QSizeF size) {
  RecordingCanvas canvas;
  pittore.paint(canvas, size);
  return canvas.commands();
}

std::vector<CanvasOp> opsDiTipo(const std::vector<CanvasOp>& tutte, CanvasOp::Kind tipo) {
  std::vector<CanvasOp> scelte;
  for (const CanvasOp& op : tutte)
    if (op.kind == tipo) scelte.push_back(op);
  return scelte;
}

bool vicinoDisegno(QPointF a, QPointF b, double scarto = 0.01) {
  return std::abs(a.x() - b.x()) < scarto && std::abs(a.y() - b.y()) < scarto;
}

TEST(TavoleDisegno, TheBasicShapesStandOnRadius200AtTheirPlacesWithTheirNumberedPoints) {
  const std::vector<CanvasOp> ops = registraDisegno(_FormeBasePainter(kAccentoDisegno), {1600, 900});
  const std::vector<CanvasOp> cerchi = opsDiTipo(ops, CanvasOp::Kind::drawCircle);
  ASSERT_FALSE(cerchi.empty());
  EXPECT_TRUE(vicinoDisegno(cerchi[0].p0, {288, 468}));
  EXPECT_DOUBLE_EQ(cerchi[0].radius, 200);
  EXPECT_DOUBLE_EQ(cerchi[0].paint.strokeWidth, 10) << "0.05 r";
  // The dots of the eleven points, 0.09 r wide, in the accent colour.
  std::vector<QPointF> punti;
  for (const CanvasOp& op : cerchi)
    if (op.radius == 18) punti.push_back(op.p0);
  ASSERT_EQ(punti.size(), 11u);
  const std::vector<QPointF> attesi{{288, 268}, {488, 468}, {288, 668},  {88, 468},   {620, 288}, {980, 288},
                                    {980, 648}, {620, 648}, {1312, 268}, {1512, 638}, {1112, 638}};
  for (size_t i = 0; i < attesi.size(); ++i) EXPECT_TRUE(vicinoDisegno(punti[i], attesi[i])) << i;
  const std::vector<CanvasOp> rettangoli = opsDiTipo(ops, CanvasOp::Kind::drawRect);
  ASSERT_EQ(rettangoli.size(), 1u);
  EXPECT_EQ(*rettangoli[0].rect, QRectF(620, 288, 360, 360));
  // Tiny plates keep a visible outline.
  const std::vector<CanvasOp> piccola = registraDisegno(_FormeBasePainter(kAccentoDisegno), {80, 45});
  EXPECT_DOUBLE_EQ(opsDiTipo(piccola, CanvasOp::Kind::drawCircle)[0].paint.strokeWidth, 1.5);
  EXPECT_TRUE(registraDisegno(_FormeBasePainter(kAccentoDisegno), {0, 900}).empty());
}

// Whether the plate writes the text as the kit writes it at that place and size: the same
// glyph shapes in the same colour, to a thousandth of a pixel.
bool scrive(const std::vector<CanvasOp>& ops, const QString& testo, QPointF ancora, std::uint32_t colore,
            double grandezza) {
  RecordingCanvas canvas;
  scriviTavola(canvas, testo, ancora, colore, grandezza);
  const std::vector<CanvasOp> cercato = canvas.commands();
  const auto uguale = [](const CanvasOp& a, const CanvasOp& b) {
    const QRectF ra = a.rect ? *a.rect : a.path.boundingRect();
    const QRectF rb = b.rect ? *b.rect : b.path.boundingRect();
    const auto vicino = [](double x, double y) { return std::abs(x - y) < 1e-3; };
    return a.kind == b.kind && a.paint.color == b.paint.color &&
           a.path.elementCount() == b.path.elementCount() && vicino(ra.left(), rb.left()) &&
           vicino(ra.top(), rb.top()) && vicino(ra.right(), rb.right()) && vicino(ra.bottom(), rb.bottom());
  };
  return !cercato.empty() &&
         std::search(ops.begin(), ops.end(), cercato.begin(), cercato.end(), uguale) != ops.end();
}

TEST(TavoleDisegno, LabelsAreWrittenAt007OfTheShortSideAndPointNumbersAt02R) {
  const std::vector<CanvasOp> linee = registraDisegno(
      _LineaSicuraPainter(kAccentoDisegno, QStringLiteral("SI"), QStringLiteral("NO")), {1600, 900});
  EXPECT_TRUE(scrive(linee, QStringLiteral("SI"), {400, 108}, kAccentoDisegno, 63));
  EXPECT_TRUE(scrive(linee, QStringLiteral("NO"), {1200, 108}, 0xFF5A6678, 63));
  EXPECT_FALSE(scrive(linee, QStringLiteral("SI"), {400, 108}, kAccentoDisegno, 62))
      << "the oracle tells sizes";
  const std::vector<CanvasOp> forme = registraDisegno(_FormeBasePainter(kAccentoDisegno), {1600, 900});
  EXPECT_TRUE(scrive(forme, QStringLiteral("1"), {312, 218}, kAccentoDisegno, 40))
      << "above the circle's top";
  EXPECT_TRUE(scrive(forme, QStringLiteral("2"), {512, 418}, kAccentoDisegno, 40))
      << "its right point goes up";
  EXPECT_TRUE(scrive(forme, QStringLiteral("3"), {1136, 688}, kAccentoDisegno, 40))
      << "the triangle's left base";
}

TEST(TavoleDisegno, TheNumberOfAPointOnTheMidlineSitsAboveItAndBelowTheMidlineBelowIt) {
  // Every number is a label centred 0.12 r right of its point and 0.25 r away from the
  // midline; the label's drawing lies above or below the point by that.
  const std::vector<CanvasOp> ops = registraDisegno(_FormeBasePainter(kAccentoDisegno), {1600, 900});
  std::vector<double> altezze;
  bool dopoPunto = false;
  for (const CanvasOp& op : ops) {
    if (op.kind == CanvasOp::Kind::drawCircle && op.radius == 18) {
      dopoPunto = true;
      altezze.push_back(op.p0.y());
    } else if (dopoPunto && op.kind != CanvasOp::Kind::drawCircle) {
      dopoPunto = false;
      const QRectF dove = op.rect ? *op.rect : op.path.boundingRect();
      altezze.back() = dove.center().y() - altezze.back();
    }
  }
  ASSERT_EQ(altezze.size(), 11u);
  EXPECT_LT(altezze[1], 0) << "the circle's right point lies on the midline: its 2 goes up";
  EXPECT_LT(altezze[0], 0);
  EXPECT_GT(altezze[2], 0);
  EXPECT_GT(altezze[6], 0) << "the square's bottom corners";
  EXPECT_GT(altezze[7], 0);
  EXPECT_LT(altezze[8], 0) << "the apex";
  EXPECT_GT(altezze[9], 0) << "the triangle's base";
}

TEST(TavoleDisegno, SureStrokesAre0018AndUnsureOnes0012OfTheShortSide) {
  const std::vector<CanvasOp> ops = registraDisegno(
      _LineaSicuraPainter(kAccentoDisegno, QStringLiteral("SI"), QStringLiteral("NO")), {1600, 900});
  int sicuri = 0;
  int incerti = 0;
  for (const CanvasOp& op : ops) {
    if (op.kind != CanvasOp::Kind::drawLine && op.kind != CanvasOp::Kind::drawPath &&
        op.kind != CanvasOp::Kind::drawCircle)
      continue;
    if (std::abs(op.paint.strokeWidth - 16.2) < 1e-9) ++sicuri;
    if (std::abs(op.paint.strokeWidth - 10.8) < 1e-9) ++incerti;
  }
  EXPECT_EQ(sicuri, 3) << "line, S-curve, circle";
  EXPECT_EQ(incerti, 7 + 1 + 6) << "seven dashes, the trembling curve, six arcs";
  const std::vector<CanvasOp> linee = opsDiTipo(ops, CanvasOp::Kind::drawLine);
  ASSERT_FALSE(linee.empty());
  EXPECT_TRUE(vicinoDisegno(linee[0].p0, {800, 108}) && vicinoDisegno(linee[0].p1, {800, 792}))
      << "the divider first";
}

TEST(TavoleDisegno, TheTwoPointPlatesBoxesFindTheirFarCorners) {
  const std::vector<CanvasOp> ops = registraDisegno(DuePuntiPainter(kAccentoDisegno), {1600, 900});
  std::vector<QPainterPath> spigoli;
  for (const CanvasOp& op : opsDiTipo(ops, CanvasOp::Kind::drawPath)) spigoli.push_back(op.path);
  ASSERT_EQ(spigoli.size(), 6u + 5u + 6u) << "the middle box, crossed by the horizon, has five";
  const QPainterPath& lontanoSotto = spigoli[5];
  ASSERT_EQ(lontanoSotto.elementCount(), 3);
  EXPECT_TRUE(vicinoDisegno(QPointF(lontanoSotto.elementAt(1)), {513.57, 481.57}, 0.01));
  const QPainterPath& lontanoSopra = spigoli[16];
  EXPECT_TRUE(vicinoDisegno(QPointF(lontanoSopra.elementAt(1)), {1086.43, 308.95}, 0.01));
}

TEST(TavoleDisegno, TheFirstBoxRecedesFromThreeCornersTowardTheStartingVanishingPoint) {
  auto fuga = std::make_shared<FugaProspettiva>(QPointF(0.5, 0.42));
  const std::vector<CanvasOp> ops = registraDisegno(
      ProspettivaPainter(fuga, kAccentoDisegno, QStringLiteral("orizzonte"), QStringLiteral("fuga")),
      {1600, 900});
  const std::vector<CanvasOp> linee = opsDiTipo(ops, CanvasOp::Kind::drawLine);
  ASSERT_FALSE(linee.empty());
  EXPECT_DOUBLE_EQ(linee[0].p0.y(), 378) << "the horizon at V";
  std::vector<QPointF> dietro;
  for (const CanvasOp& op : opsDiTipo(ops, CanvasOp::Kind::drawPath)) {
    if (op.path.elementCount() == 2) dietro.push_back(op.path.elementAt(1));
    if (dietro.size() == 3) break;
  }
  ASSERT_EQ(dietro.size(), 3u);
  EXPECT_TRUE(vicinoDisegno(dietro[0], {363.2, 495}));
  EXPECT_TRUE(vicinoDisegno(dietro[1], {550.4, 495}));
  EXPECT_TRUE(vicinoDisegno(dietro[2], {550.4, 635.4}));
}

TEST(TavoleDisegno, APressOrADragMovesTheVanishingPointKeptInsideTheMargins) {
  TavolaProspettiva tavola(kAccentoDisegno);
  tavola.resize(800, 450);
  tavola.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(tavola.fuga().value(), QPointF(0.5, 0.42));
  CorniceTavola* cornice = tavola.cornice();
  ASSERT_EQ(cornice->objectName(), QStringLiteral("libro:tavola.prospettiva"));
  // (0, 0) would be read as "the middle" by QTest.
  QTest::mousePress(cornice, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_TRUE(vicinoDisegno(tavola.fuga().value(), {0.06, 0.08}, 1e-9));
  QMouseEvent oltre(QEvent::MouseMove, QPointF(5000, 5000), cornice->mapToGlobal(QPointF(5000, 5000)),
                    Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(cornice, &oltre);
  EXPECT_TRUE(vicinoDisegno(tavola.fuga().value(), {0.94, 0.92}, 1e-9));
}

TEST(TavoleDisegno, ThePlateHostShowsTheWrittenPainters) {
  EXPECT_TRUE(dynamic_cast<_LineaSicuraPainter*>(
      pittoreTavola(TavolaScuola::lineaSicura, kAccentoDisegno, {"a", "b"}).get()));
  EXPECT_TRUE(
      dynamic_cast<_FormeBasePainter*>(pittoreTavola(TavolaScuola::formeBase, kAccentoDisegno, {}).get()));
  EXPECT_TRUE(
      dynamic_cast<DuePuntiPainter*>(pittoreTavola(TavolaScuola::duePunti, kAccentoDisegno, {}).get()));
  EXPECT_TRUE(dynamic_cast<VoltoPainter*>(pittoreTavola(TavolaScuola::volto, kAccentoDisegno, {}).get()));
  EXPECT_TRUE(dynamic_cast<SolidiPainter*>(pittoreTavola(TavolaScuola::solidi, kAccentoDisegno, {}).get()));
  EXPECT_TRUE(
      dynamic_cast<DaReferencePainter*>(pittoreTavola(TavolaScuola::daReference, kAccentoDisegno, {}).get()));
  const TavolaScuolaVista vista(TavolaScuola::prospettiva, kAccentoDisegno);
  EXPECT_TRUE(dynamic_cast<TavolaProspettiva*>(vista.contenuto()));
}

}  // namespace
}  // namespace orv::ui
