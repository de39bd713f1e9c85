#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/comandi_del_pittore.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/lingua_di_prova.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The language table of these tests.
Json tabellaAghi() {
  return Json{{"scuola_libro",
               {{"aghi_rl", "Liner"},
                {"aghi_rl_serve", "linee"},
                {"aghi_mg", "Magnum"},
                {"aghi_mg_serve", "pieni <larghi>"}}}};
}

std::shared_ptr<const std::vector<QString>> etichette() {
  auto tutte = std::make_shared<std::vector<QString>>();
  for (const AgoScuola ago : tuttiGliAghi()) tutte->push_back(etichettaAgo(ago));
  return tutte;
}

TEST(TavolaAghi, AFreshPlateShowsRl7AndADragAcrossPicksEachQuarterInTurn) {
  const LinguaDiProva lingua("en", tabellaAghi());
  TavolaAghi tavola(kBluDiProva);
  tavola.resize(800, tavola.heightForWidth(800));
  tavola.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.gruppiAghi"));
  EXPECT_EQ(tavola.gruppo(), 0);
  EXPECT_EQ(tavola.testo()->objectName(), QStringLiteral("libro:tavola.gruppiAghi.testo"));
  EXPECT_TRUE(tavola.testo()->text().contains(QStringLiteral("Liner</span> \u00B7 linee")))
      << tavola.testo()->text().toStdString();
  QWidget* tocco = tavola.disegno();
  ASSERT_EQ(tocco->objectName(), QStringLiteral("libro:tavola.gruppiAghi.tocco"));
  EXPECT_EQ(tocco->height() * 2, tocco->width()) << "the drawing is twice as wide as tall";
  const int w = tocco->width();
  QTest::mousePress(tocco, Qt::LeftButton, {}, QPoint(5, 20));
  std::vector<int> visti;
  for (const int x : {w / 4 + 2, w / 2 + 2, 3 * w / 4 + 2, w + 30, -40}) {
    QMouseEvent muovi(QEvent::MouseMove, QPointF(x, 20), tocco->mapToGlobal(QPointF(x, 20)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tocco, &muovi);
    visti.push_back(tavola.gruppo());
  }
  EXPECT_EQ(visti, (std::vector<int>{1, 2, 3, 3, 0}));
  QTest::mouseRelease(tocco, Qt::LeftButton, {}, QPoint(5, 20));
  QTest::mouseClick(tocco, Qt::LeftButton, {}, QPoint(w - 1, 20));
  EXPECT_EQ(tavola.gruppo(), 3);
  EXPECT_TRUE(tavola.testo()->text().contains(QStringLiteral("Magnum</span> \u00B7 pieni &lt;larghi&gt;")))
      << "the caption follows the selection, as plain text";
  EXPECT_TRUE(qobject_cast<TavolaAghi*>(TavolaScuolaVista(TavolaScuola::gruppiAghi, kBluDiProva).contenuto()))
      << "the plate host shows it for its id";
}

TEST(TavolaAghi, APointerPicksItsQuarterOfTheWidthClampedAndNothingButRl7WithoutAWidth) {
  const struct {
    double x, larghezza;
    int gruppo;
  } casi[] = {{0, 400, 0},   {99.9, 400, 0}, {100, 400, 1}, {399, 400, 3},
              {400, 400, 3}, {900, 400, 3},  {-5, 400, 0},  {50, 0, 0}};
  for (const auto& caso : casi)
    EXPECT_EQ(gruppoDaTocco(caso.x, caso.larghezza), caso.gruppo) << caso.x << " of " << caso.larghezza;
}

TEST(TavolaAghi, NumbersAreWholeNearAWholeElseOneDecimalWithACommaInItalian) {
  const struct {
    double x;
    const char* en;
    const char* it;
  } casi[] = {{7.0, "7", "7"}, {7.04, "7", "7"}, {6.96, "7", "7"}, {7.48, "7.5", "7,5"}, {-0.01, "0", "0"}};
  for (const auto& caso : casi) {
    {
      const LinguaDiProva lingua("en", tabellaAghi());
      EXPECT_EQ(numeroScuola(caso.x), QLatin1String(caso.en)) << caso.x;
    }
    const LinguaDiProva lingua("it", tabellaAghi());
    EXPECT_EQ(numeroScuola(caso.x), QLatin1String(caso.it)) << caso.x;
  }
}

TEST(AghiPainter, EachGroupingDrawsItsNeedlesAndTheSelectedOneItsSampleStroke) {
  EXPECT_EQ(aghiDi(AgoScuola::rl7).size(), 7u);
  EXPECT_EQ(aghiDi(AgoScuola::rs9).size(), 9u);
  EXPECT_EQ(aghiDi(AgoScuola::rm9).size(), 9u);
  EXPECT_EQ(aghiDi(AgoScuola::mg7).size(), 7u);
  EXPECT_EQ(aghiDi(AgoScuola::rl7)[1], QPointF(0.42, 0)) << "the ring starts right of the centre";
  const std::vector<QPointF> curvi = _aDueFile(9, true);
  EXPECT_DOUBLE_EQ(curvi[0].x(), -0.84);
  EXPECT_DOUBLE_EQ(curvi[0].y(), -0.2 - 0.22 * 0.84 * 0.84) << "the ends bend up";
  EXPECT_DOUBLE_EQ(curvi[5].x(), -0.63) << "the row of four sits in the gaps of the five";
  EXPECT_DOUBLE_EQ(_aDueFile(7, false)[4].y(), 0.2);

  const auto gruppo = std::make_shared<ValueNotifier<int>>(0);
  const AghiPainter pittore(gruppo, kBluDiProva, etichette());
  // 1000 × 400: s 400, the band from x 120 to 880 at y 356.
  const std::vector<CanvasOp> rl = comandiDelPittore(pittore, {1000, 400});
  ASSERT_FALSE(rl.empty());
  EXPECT_EQ(rl.front().kind, CanvasOp::Kind::drawPath) << "the selected column's box comes first";
  EXPECT_EQ(rl.front().paint.color, argbWithAlpha(kBluDiProva, 0.1));
  const CanvasOp& linea = rl.back();
  ASSERT_EQ(linea.kind, CanvasOp::Kind::drawLine);
  EXPECT_EQ(linea.p0, QPointF(120, 356));
  EXPECT_EQ(linea.p1, QPointF(880, 356));
  EXPECT_DOUBLE_EQ(linea.paint.strokeWidth, 0.022 * 400);
  EXPECT_EQ(linea.paint.strokeCap, Qt::RoundCap);

  gruppo->setValue(1);
  const std::vector<CanvasOp> rs = comandiDelPittore(pittore, {1000, 400});
  std::vector<double> punti;
  for (const CanvasOp& op : rs) {
    if (op.kind == CanvasOp::Kind::drawCircle && op.p0.y() == 356) punti.push_back(op.p0.x());
  }
  ASSERT_EQ(punti.size(), 48u) << "one every 16 from 120 while not past 880";
  EXPECT_EQ(punti.front(), 120);
  EXPECT_DOUBLE_EQ(punti.back(), 120 + 47 * 0.04 * 400);

  gruppo->setValue(2);
  EXPECT_DOUBLE_EQ(comandiDelPittore(pittore, {1000, 400}).back().paint.maskBlurSigma, 0.016 * 400);
  gruppo->setValue(3);
  const CanvasOp piatta = comandiDelPittore(pittore, {1000, 400}).back();
  EXPECT_EQ(piatta.paint.strokeCap, Qt::FlatCap);
  EXPECT_DOUBLE_EQ(piatta.paint.strokeWidth, 0.09 * 400);

  gruppo->setValue(1);
  EXPECT_TRUE(comandiDelPittore(pittore, {0, 400}).empty()) << "no width: nothing, and no endless dots";
  EXPECT_TRUE(comandiDelPittore(pittore, {1000, 0}).empty());
}

TEST(AghiPainter, RepaintsOnlyForAnotherColourSelectionOrLabels) {
  const auto gruppo = std::make_shared<ValueNotifier<int>>(0);
  const auto nomi = etichette();
  const AghiPainter vecchio(gruppo, kBluDiProva, nomi);
  EXPECT_FALSE(AghiPainter(gruppo, kBluDiProva, nomi).shouldRepaint(vecchio));
  EXPECT_TRUE(AghiPainter(gruppo, 0xFF000000, nomi).shouldRepaint(vecchio));
  EXPECT_TRUE(AghiPainter(std::make_shared<ValueNotifier<int>>(0), kBluDiProva, nomi).shouldRepaint(vecchio));
  EXPECT_TRUE(AghiPainter(gruppo, kBluDiProva, etichette()).shouldRepaint(vecchio));
}

}  // namespace
}  // namespace orv::ui
