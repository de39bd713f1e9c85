#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_flusso.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/comandi_del_pittore.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kAccentoFlusso = 0xFF2563EB;

TEST(TavolaPostazione, ATapPicksTheFirstObjectWhoseBoxHoldsItWithRightAndBottomEdgesOutside) {
  struct Caso {
    QPointF punto;
    OggettoPostazione atteso;
  };
  for (const Caso& caso : std::vector<Caso>{
           {{0.36, 0.4}, OggettoPostazione::cavo},
           {{0.3599, 0.4}, OggettoPostazione::macchinetta},
           {{0.06, 0.3}, OggettoPostazione::macchinetta},
           {{0.1, 0.5}, OggettoPostazione::piano},
           {{0.5, 0.55}, OggettoPostazione::piano},
           {{0.4, 0.07}, OggettoPostazione::bustina},
           {{0.62, 0.1}, OggettoPostazione::piano},
           {{0.8, 0.2}, OggettoPostazione::guanti},
           {{0.1, 0.9}, OggettoPostazione::spruzzino},
           {{0.3, 0.7}, OggettoPostazione::carta},
           {{0.5, 0.7}, OggettoPostazione::tappini},
           {{0.8, 0.9}, OggettoPostazione::taglienti},
           {{0.94, 0.9}, OggettoPostazione::piano},
           {{-1, -1}, OggettoPostazione::piano},
       }) {
    EXPECT_EQ(oggettoDaTocco(caso.punto), caso.atteso) << caso.punto.x() << "," << caso.punto.y();
  }
  EXPECT_EQ(nomePostazioneKey(OggettoPostazione::spruzzino),
            QStringLiteral("scuola_libro.postazione_spruzzino"));
  EXPECT_EQ(regolaPostazioneKey(OggettoPostazione::piano),
            QStringLiteral("scuola_libro.postazione_piano_regola"));
}

// The objects' names as the studio writes them in Italian: on a narrow plate the long ones
// shrink to their object and half the gap beside it, never into a neighbour's name or past
// the plate's sides.
TEST(TavolaPostazione, OnANarrowPlateNoNameRunsIntoAnotherOrOffThePlate) {
  auto scelto = std::make_shared<ValueNotifier<OggettoPostazione>>(OggettoPostazione::piano);
  auto nomi = std::make_shared<PostazionePainter::Nomi>(
      PostazionePainter::Nomi{{OggettoPostazione::macchinetta, QStringLiteral("Macchinetta")},
                              {OggettoPostazione::cavo, QStringLiteral("Cavo clip")},
                              {OggettoPostazione::tappini, QStringLiteral("Tappini dell'inchiostro")},
                              {OggettoPostazione::guanti, QStringLiteral("Guanti")},
                              {OggettoPostazione::taglienti, QStringLiteral("Contenitore per taglienti")},
                              {OggettoPostazione::spruzzino, QStringLiteral("Spruzzino")},
                              {OggettoPostazione::carta, QStringLiteral("Rotolo di carta")},
                              {OggettoPostazione::bustina, QStringLiteral("Busta sterile")}});
  const PostazionePainter pittore(scelto, kAccentoFlusso, nomi);
  for (const QSizeF taglia : {QSizeF(360, 240), QSizeF(600, 400), QSizeF(1600, 900)}) {
    std::vector<QRectF> scritte;
    for (const CanvasOp& op : comandiDiTipo(comandiDelPittore(pittore, taglia), CanvasOp::Kind::drawPath))
      if (op.paint.style == CanvasPaintStyle::fill && op.paint.color == 0xFF5A6678u &&
          op.path.elementCount() > 12)
        scritte.push_back(op.path.boundingRect());
    ASSERT_EQ(scritte.size(), 8u) << taglia.width();
    for (std::size_t i = 0; i < scritte.size(); ++i) {
      EXPECT_GE(scritte[i].left(), 0.02 * taglia.width() - 1e-6) << taglia.width() << " " << i;
      EXPECT_LE(scritte[i].right(), 0.98 * taglia.width() + 1e-6) << taglia.width() << " " << i;
      for (std::size_t k = i + 1; k < scritte.size(); ++k)
        EXPECT_FALSE(scritte[i].intersects(scritte[k])) << taglia.width() << " " << i << " " << k;
    }
  }
}

TEST(TavolaPostazione, ThePickedObjectGetsItsHaloAndAccentAndTheSurfaceOnlyWhenItIsPicked) {
  auto scelto = std::make_shared<ValueNotifier<OggettoPostazione>>(OggettoPostazione::piano);
  auto nomi = std::make_shared<PostazionePainter::Nomi>();
  (*nomi)[OggettoPostazione::cavo] = QStringLiteral("Cavo");
  const PostazionePainter pittore(scelto, kAccentoFlusso, nomi);
  const auto aloni = [&] {
    int n = 0;
    for (const CanvasOp& op :
         comandiDiTipo(comandiDelPittore(pittore, {1600, 900}), CanvasOp::Kind::drawPath))
      if (op.paint.color == argbWithAlpha(kAccentoFlusso, 0.12)) ++n;
    return n;
  };
  const auto bordoPiano = [&] {
    for (const CanvasOp& op :
         comandiDiTipo(comandiDelPittore(pittore, {1600, 900}), CanvasOp::Kind::drawPath))
      if (op.paint.style == CanvasPaintStyle::stroke) return op.paint;
    return CanvasPaint();
  };
  EXPECT_EQ(aloni(), 0);
  EXPECT_EQ(bordoPiano().color, kAccentoFlusso);
  EXPECT_EQ(bordoPiano().strokeWidth, 2);
  scelto->setValue(OggettoPostazione::cavo);
  EXPECT_EQ(aloni(), 1);
  EXPECT_EQ(bordoPiano().color, 0xFFD6E4F0u);
  // The name of the picked object is written in the accent colour.
  bool nomeAccento = false;
  for (const CanvasOp& op : comandiDiTipo(comandiDelPittore(pittore, {1600, 900}), CanvasOp::Kind::drawPath))
    if (op.paint.style == CanvasPaintStyle::fill && op.paint.color == kAccentoFlusso) nomeAccento = true;
  EXPECT_TRUE(nomeAccento);
  for (const QSizeF taglia : {QSizeF(0, 900), QSizeF(1600, 0)})
    EXPECT_TRUE(comandiDelPittore(pittore, taglia).empty());
  EXPECT_FALSE(PostazionePainter(scelto, kAccentoFlusso, nomi).shouldRepaint(pittore));
  EXPECT_TRUE(PostazionePainter(scelto, kAccentoFlusso, std::make_shared<PostazionePainter::Nomi>(*nomi))
                  .shouldRepaint(pittore));
}

TEST(TavolaPostazione, ATapPicksAndADragAfterItKeepsThePickWhileTheCaptionGivesNameAndRule) {
  TavolaPostazione tavola(kAccentoFlusso);
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.postazione"));
  EXPECT_EQ(tavola.disegno()->objectName(), QStringLiteral("libro:tavola.postazione.tocco"));
  EXPECT_EQ(tavola.testo()->objectName(), QStringLiteral("libro:tavola.postazione.testo"));
  const std::shared_ptr<const S> testi = S::current();
  EXPECT_EQ(tavola.scelto(), OggettoPostazione::piano);
  EXPECT_TRUE(tavola.testo()->text().contains(
      testi->t(QStringLiteral("scuola_libro.postazione_piano_regola")).toHtmlEscaped()));
  tavola.resize(802, tavola.heightForWidth(802));
  tavola.show();
  QWidget* disegno = tavola.disegno();
  const QSizeF taglia(disegno->size());
  QTest::mousePress(disegno, Qt::LeftButton, Qt::NoModifier,
                    QPointF(0.36 * taglia.width() + 0.5, 0.4 * taglia.height()).toPoint());
  EXPECT_EQ(tavola.scelto(), OggettoPostazione::cavo);
  const QPointF altrove(0.5 * taglia.width(), 0.55 * taglia.height());
  QMouseEvent trascina(QEvent::MouseMove, altrove, disegno->mapToGlobal(altrove), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(disegno, &trascina);
  EXPECT_EQ(tavola.scelto(), OggettoPostazione::cavo) << "a drag keeps the tap's pick";
  const QString nome = testi->t(QStringLiteral("scuola_libro.postazione_cavo")).toHtmlEscaped();
  const QString regola = testi->t(QStringLiteral("scuola_libro.postazione_cavo_regola")).toHtmlEscaped();
  const QString testo = tavola.testo()->text();
  EXPECT_LT(testo.indexOf(nome), testo.indexOf(QStringLiteral(" \u00B7 ")));
  EXPECT_LT(testo.indexOf(QStringLiteral(" \u00B7 ")), testo.indexOf(regola));
  QTest::mouseRelease(disegno, Qt::LeftButton, Qt::NoModifier, altrove.toPoint());
  QTest::mousePress(disegno, Qt::LeftButton, Qt::NoModifier, altrove.toPoint());
  EXPECT_EQ(tavola.scelto(), OggettoPostazione::piano);
  tavola._tocca({0.36 * 300, 0.4 * 300}, {300, 300});
  EXPECT_EQ(tavola.scelto(), OggettoPostazione::cavo);
  tavola._tocca({10, 10}, {0, 300});
  tavola._tocca({10, 10}, {300, 0});
  EXPECT_EQ(tavola.scelto(), OggettoPostazione::cavo) << "a drawing of no size picks nothing";
}

TEST(TavolaPassi, TheTablesKeysFollowTheirStemsAndOnlyTheFiveStepPlatesHaveSteps) {
  const std::vector<PassoTavola> seduta = passiTavola(TavolaScuola::flussoSeduta);
  ASSERT_EQ(seduta.size(), 6u);
  EXPECT_EQ(seduta[2].titolo, QStringLiteral("scuola_libro.flusso_seduta_3"));
  EXPECT_EQ(seduta[2].testo, QStringLiteral("scuola_libro.flusso_seduta_3_testo"));
  for (const TavolaScuola tavola : {TavolaScuola::flussoProgetto, TavolaScuola::flussoSedute,
                                    TavolaScuola::mestiereDesign, TavolaScuola::mestiereStudio})
    EXPECT_EQ(passiTavola(tavola).size(), 5u) << nomeTavola(tavola).toStdString();
  EXPECT_EQ(passiTavola(TavolaScuola::mestiereStudio)[4].titolo,
            QStringLiteral("scuola_libro.mestiere_studio_5"));
  EXPECT_TRUE(passiTavola(TavolaScuola::luce).empty());
  EXPECT_DOUBLE_EQ(trattoPercorso(600, 6, 0), 0);
  EXPECT_DOUBLE_EQ(trattoPercorso(600, 6, 5), 500);
  EXPECT_DOUBLE_EQ(trattoPercorso(600, 1, 0), 0);
  EXPECT_DOUBLE_EQ(trattoPercorso(600, 6, -1), 0);
}

TEST(TavolaPassi, TappingTheLastOfSixStepsMarksFiveDoneAndTheFirstAgainEmptiesTheTrack) {
  TavolaPassi tavola(TavolaScuola::flussoSeduta, kAccentoFlusso);
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.flussoSeduta"));
  tavola.resize(900, 300);
  tavola.show();
  ASSERT_EQ(tavola.passi().size(), 6u);
  EXPECT_EQ(tavola.passi()[5]->objectName(), QStringLiteral("libro:tavola.flussoSeduta.passo.5"));
  EXPECT_EQ(tavola.testo()->objectName(), QStringLiteral("libro:tavola.flussoSeduta.testo"));
  const auto conta = [&](bool (_Passo::*che)() const) {
    int n = 0;
    for (const _Passo* passo : tavola.passi()) n += (passo->*che)() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(tavola.passo(), 0);
  EXPECT_TRUE(tavola.passi()[0]->scelto());
  EXPECT_EQ(conta(&_Passo::fatto), 0);
  const std::shared_ptr<const S> testi = S::current();
  EXPECT_TRUE(tavola.testo()->text().contains(QStringLiteral("font-weight:800")) ||
              !testi->t(QStringLiteral("scuola_libro.flusso_seduta_1_testo")).contains(QStringLiteral("**")));

  QTest::mouseClick(tavola.passi()[5], Qt::LeftButton);
  EXPECT_EQ(tavola.passo(), 5);
  EXPECT_EQ(conta(&_Passo::fatto), 5);
  EXPECT_EQ(conta(&_Passo::scelto), 1);
  const double w = tavola.pista()->width();
  EXPECT_DOUBLE_EQ(trattoPercorso(w, 6, tavola.passo()), w - w / 6) << "to the last centre";
  QTest::mouseClick(tavola.passi()[0], Qt::LeftButton);
  EXPECT_EQ(tavola.passo(), 0);
  EXPECT_EQ(conta(&_Passo::fatto), 0);

  // The track's line as painted: the accent fills up to the picked step's centre.
  QTest::mouseClick(tavola.passi()[5], Qt::LeftButton);
  QImage immagine(tavola.pista()->size(), QImage::Format_ARGB32);
  immagine.fill(Qt::white);
  tavola.pista()->render(&immagine, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  const int ultimo = static_cast<int>(w - w / 12) - 20;
  EXPECT_EQ(QColor(immagine.pixel(ultimo, 16)).rgb() & 0xFFFFFF, kAccentoFlusso & 0xFFFFFF);
}

TEST(TavolaPassi, ALongTitleStopsAtTwoLinesWithAnEllipsisAndKeepsTheTrack) {
  const PassoTavola passo{QStringLiteral("✎"), QStringLiteral("t"), QStringLiteral("x")};
  _Passo corto(passo, 1, QStringLiteral("Linee"), kAccentoFlusso, {}, nullptr);
  _Passo lungo(
      passo, 1,
      QStringLiteral("Linee sicure dal basso verso l'alto con la mano appoggiata e la pelle tesa bene"),
      kAccentoFlusso, {}, nullptr);
  corto.resize(120, corto.sizeHint().height());
  lungo.resize(120, lungo.sizeHint().height());
  EXPECT_EQ(corto.righe(), QStringList{QStringLiteral("1 \u00B7 Linee")});
  const QStringList righe = lungo.righe();
  ASSERT_EQ(righe.size(), 2);
  EXPECT_TRUE(righe[1].endsWith(QStringLiteral("…")));
  EXPECT_EQ(lungo.sizeHint(), corto.sizeHint());
}

}  // namespace
}  // namespace orv::ui
