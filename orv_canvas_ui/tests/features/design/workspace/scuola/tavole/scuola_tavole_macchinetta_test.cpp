#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_macchinetta.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/comandi_del_pittore.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/lingua_di_prova.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kScuro = 0xFF0D1117;

// The language table of these tests.
Json tabellaTratto() {
  return Json{{"scuola_libro",
               {{"tratto_valori", "{v} V, {m}"},
                {"tratto_volt", "{v} V"},
                {"tratto_lento", "Lento"},
                {"tratto_giusto", "Giusto"},
                {"tratto_veloce", "Veloce <troppo>"}}}};
}

std::vector<CanvasOp> cerchi(const std::vector<CanvasOp>& tutte) {
  std::vector<CanvasOp> scelte;
  for (const CanvasOp& op : tutte)
    if (op.kind == CanvasOp::Kind::drawCircle) scelte.push_back(op);
  return scelte;
}

bool usaColore(const std::vector<CanvasOp>& tutte, std::uint32_t colore) {
  return std::any_of(tutte.begin(), tutte.end(), [&](const CanvasOp& op) {
    return op.kind == CanvasOp::Kind::drawPath && op.paint.color == colore;
  });
}

// QTest takes the point (0, 0) for the widget's centre: these send the point as given.
void mouse(QWidget* dove, QEvent::Type tipo, QPointF punto, Qt::MouseButtons tasti) {
  QMouseEvent evento(tipo, punto, dove->mapToGlobal(punto),
                     tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, tasti, Qt::NoModifier);
  QCoreApplication::sendEvent(dove, &evento);
}

void muovi(QWidget* dove, QPointF punto, Qt::MouseButtons tasti = Qt::LeftButton) {
  mouse(dove, QEvent::MouseMove, punto, tasti);
}

void premi(QWidget* dove, QPointF punto) {
  mouse(dove, QEvent::MouseButtonPress, punto, Qt::LeftButton);
}

PellePainter pittorePelle(double profondita, std::array<QString, 3> strati = {"EPI", "DER", "IPO"}) {
  return PellePainter(std::make_shared<ValueNotifier<double>>(profondita), kBluDiProva, std::move(strati),
                      {"fuori", "poco", "giusto", "blowout"});
}

TEST(SezionePelle, ATipOnABandsTopEdgeBelongsToThatBandAndTheDepthMapsOntoTheTip) {
  const struct {
    double punta;
    ZonaPelle zona;
  } casi[] = {{0.14, ZonaPelle::fuori},        {0.2199, ZonaPelle::fuori}, {0.22, ZonaPelle::epidermide},
              {0.3199, ZonaPelle::epidermide}, {0.32, ZonaPelle::derma},   {0.6799, ZonaPelle::derma},
              {0.68, ZonaPelle::ipoderma},     {0.9, ZonaPelle::ipoderma}};
  for (const auto& caso : casi) EXPECT_EQ(zonaDellaPunta(caso.punta), caso.zona) << caso.punta;
  EXPECT_DOUBLE_EQ(altezzaPunta(0.47), 0.4972);
  EXPECT_EQ(zonaPelle(0.47), ZonaPelle::derma);
  EXPECT_EQ(esitoPelleKey(zonaPelle(0.47)), QStringLiteral("scuola_libro.pelle_giusto"));
  EXPECT_EQ(esitoPelleKey(ZonaPelle::epidermide), QStringLiteral("scuola_libro.pelle_poco"));
  EXPECT_EQ(esitoPelleKey(ZonaPelle::ipoderma), QStringLiteral("scuola_libro.pelle_blowout"));
  EXPECT_DOUBLE_EQ(altezzaPunta(-1), 0.14);
  EXPECT_DOUBLE_EQ(altezzaPunta(3), 0.9);
  EXPECT_EQ(zonaPelle(0), ZonaPelle::fuori);
  EXPECT_EQ(zonaPelle(1), ZonaPelle::ipoderma);
}

TEST(SezionePelle, APointerGivesTheDepthOfItsHeightClampedAndNoneOnADrawingOfNoHeight) {
  const struct {
    double y, altezza, profondita;
  } casi[] = {{0, 900, 0}, {126, 900, 0}, {810, 900, 1}, {2000, 900, 1}, {-40, 900, 0}, {447.48, 900, 0.47}};
  for (const auto& caso : casi) {
    const std::optional<double> p = profonditaDaTocco(caso.y, caso.altezza);
    ASSERT_TRUE(p) << caso.y;
    EXPECT_NEAR(*p, caso.profondita, 1e-12) << caso.y;
  }
  EXPECT_FALSE(profonditaDaTocco(50, 0)) << "no height: the pointer is ignored, never a NaN depth";
  EXPECT_FALSE(profonditaDaTocco(50, -3));
  EXPECT_FALSE(profonditaDaTocco(std::nan(""), 900));
}

TEST(SezionePelle, TheNeedleHolderAndInkFollowTheDepthAndNothingIsPaintedWithoutASize) {
  // 1600 × 900: s 900, the needle at x 960.
  const auto ago = [](const std::vector<CanvasOp>& tutte) {
    for (const CanvasOp& op : tutte)
      if (op.kind == CanvasOp::Kind::drawLine && op.p0 == QPointF(960, 0)) return op;
    return CanvasOp{};
  };
  const auto porta = [](const std::vector<CanvasOp>& tutte) {
    for (const CanvasOp& op : tutte)
      if (op.kind == CanvasOp::Kind::drawPath && op.paint.color == 0xFF5A6678u &&
          std::abs(op.path.boundingRect().width() - 96) < 1e-9)
        return op.path.boundingRect();
    return QRectF();
  };

  const std::vector<CanvasOp> giusto = comandiDelPittore(pittorePelle(0.47), {1600, 900});
  EXPECT_NEAR(ago(giusto).p1.y(), 0.4972 * 900, 1e-9);
  EXPECT_DOUBLE_EQ(ago(giusto).paint.strokeWidth, 0.014 * 900);
  EXPECT_NEAR(porta(giusto).center().y(), 0.4972 * 900 - 252, 1e-9);
  EXPECT_NEAR(porta(giusto).height(), 144, 1e-9);
  const std::vector<CanvasOp> goccia = cerchi(giusto);
  ASSERT_EQ(goccia.size(), 1u) << "one dot of ink in the dermis";
  EXPECT_NEAR(goccia[0].p0.y(), 0.4972 * 900 + 10.8, 1e-9);
  EXPECT_DOUBLE_EQ(goccia[0].radius, 18);
  EXPECT_EQ(goccia[0].paint.color, kBluDiProva);
  EXPECT_TRUE(usaColore(giusto, kBluDiProva)) << "the right verdict is in the accent";

  const std::vector<CanvasOp> fuori = comandiDelPittore(pittorePelle(0), {1600, 900});
  EXPECT_DOUBLE_EQ(ago(fuori).p1.y(), 126);
  EXPECT_TRUE(cerchi(fuori).empty()) << "no ink outside the skin";
  EXPECT_FALSE(usaColore(fuori, kBluDiProva)) << "the verdict in dark";
  EXPECT_TRUE(usaColore(fuori, kScuro));
  EXPECT_DOUBLE_EQ(porta(fuori).center().y(), 45) << "the holder never rises above 0.05 h";
  EXPECT_DOUBLE_EQ(porta(comandiDelPittore(pittorePelle(0.25), {1600, 900})).center().y(), 45);

  const std::vector<CanvasOp> fondo = cerchi(comandiDelPittore(pittorePelle(1), {1600, 900}));
  ASSERT_EQ(fondo.size(), 2u) << "a blot and then the dot";
  EXPECT_DOUBLE_EQ(fondo[0].p0.y(), 810 + 18);
  EXPECT_DOUBLE_EQ(fondo[0].radius, 81);
  EXPECT_DOUBLE_EQ(fondo[0].paint.maskBlurSigma, 36);
  EXPECT_EQ(fondo[0].paint.color, argbWithAlpha(kBluDiProva, 0.55));
  EXPECT_EQ(fondo[1].paint.color, kBluDiProva);

  const std::vector<CanvasOp> poco = cerchi(comandiDelPittore(pittorePelle(0.2), {1600, 900}));
  ASSERT_EQ(poco.size(), 5u) << "five faint dots in the epidermis";
  EXPECT_DOUBLE_EQ(poco.front().p0.x(), 960 - 54);
  EXPECT_EQ(poco.front().paint.color, argbWithAlpha(kBluDiProva, 0.35));

  EXPECT_TRUE(comandiDelPittore(pittorePelle(0.47), {0, 900}).empty());
  EXPECT_TRUE(comandiDelPittore(pittorePelle(0.47), {1600, 0}).empty());
}

TEST(SezionePelle, LayerNamesThatDoNotFitShrinkAllThreeToOneSize) {
  // Each name is clipped to the box it takes, whose height is one line at its size.
  const auto altezze = [](const std::vector<CanvasOp>& tutte) {
    std::vector<double> scelte;
    for (const CanvasOp& op : tutte)
      if (op.kind == CanvasOp::Kind::clipRect && op.rect && scelte.size() < 3)
        scelte.push_back(op.rect->height());
    return scelte;
  };
  const std::vector<double> corte = altezze(comandiDelPittore(pittorePelle(0.47), {1600, 900}));
  ASSERT_EQ(corte.size(), 3u);
  const std::vector<double> lunghe = altezze(comandiDelPittore(
      pittorePelle(0.47, {"EPI", "DER", "IPODERMA, IL TESSUTO SOTTOCUTANEO CON IL GRASSO"}), {1600, 900}));
  ASSERT_EQ(lunghe.size(), 3u);
  EXPECT_LT(lunghe[2], corte[2]) << "the long name shrinks";
  EXPECT_DOUBLE_EQ(lunghe[0], lunghe[2]) << "and the other two with it";
  EXPECT_DOUBLE_EQ(lunghe[1], lunghe[2]);
}

TEST(SezionePelle, ThePlateStartsInTheDermisAndAPressOrDragSetsTheDepth) {
  TavolaPelle tavola(kBluDiProva);
  tavola.resize(801, tavola.heightForWidth(801));
  tavola.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.sezionePelle"));
  EXPECT_EQ(tavola.heightForWidth(1600), 900);
  EXPECT_DOUBLE_EQ(tavola.profondita(), 0.47);
  QWidget* tocco = tavola.disegno();
  ASSERT_EQ(tocco->objectName(), QStringLiteral("libro:tavola.sezionePelle.tocco"));
  const double h = tocco->height();
  QTest::mousePress(tocco, Qt::LeftButton, {}, QPoint(100, 0));
  EXPECT_DOUBLE_EQ(tavola.profondita(), 0);
  muovi(tocco, QPointF(100, 0.9 * h));
  EXPECT_DOUBLE_EQ(tavola.profondita(), 1);
  muovi(tocco, QPointF(100, h + 80));
  EXPECT_DOUBLE_EQ(tavola.profondita(), 1) << "below the drawing while dragging";
  muovi(tocco, QPointF(100, 0.4972 * h));
  EXPECT_NEAR(tavola.profondita(), 0.47, 1e-9);
  QTest::mouseRelease(tocco, Qt::LeftButton, {}, QPoint(100, 0));
  muovi(tocco, QPointF(100, 0), Qt::NoButton);
  EXPECT_NEAR(tavola.profondita(), 0.47, 1e-9) << "a move with no button down is no drag";

  tavola.resize(0, 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(tocco->height(), 0);
  premi(tocco, QPointF(0, 0));
  EXPECT_NEAR(tavola.profondita(), 0.47, 1e-9) << "a drawing of no height ignores the pointer";
  EXPECT_FALSE(std::isnan(tavola.profondita()));

  EXPECT_TRUE(
      qobject_cast<TavolaPelle*>(TavolaScuolaVista(TavolaScuola::sezionePelle, kBluDiProva).contenuto()))
      << "the plate host shows it for its id";
}

TEST(TrattoMacchinetta, SpeedAndVoltageGiveTheSpacingOfTheHitsAndItsVerdict) {
  const struct {
    QPointF punto;
    double mano, volt, colpi, spaziatura;
    EsitoTratto esito;
  } casi[] = {
      {{0.37, 0.42}, 40.15, 7.48, 96.4, 40.15 / 96.4, EsitoTratto::giusto},
      {{0, 0}, 5, 10, 130, 5.0 / 130, EsitoTratto::lento},
      {{0, 1}, 5, 4, 50, 0.1, EsitoTratto::lento},
      {{1, 0}, 100, 10, 130, 100.0 / 130, EsitoTratto::veloce},
      {{1, 1}, 100, 4, 50, 2, EsitoTratto::veloce},
      {{-3, 7}, 5, 4, 50, 0.1, EsitoTratto::lento},
  };
  for (const auto& caso : casi) {
    const double mano = manoDaTocco(caso.punto.x());
    const double volt = voltDaTocco(caso.punto.y());
    EXPECT_NEAR(mano, caso.mano, 1e-9) << caso.punto.x();
    EXPECT_NEAR(volt, caso.volt, 1e-9) << caso.punto.y();
    EXPECT_NEAR(colpiAlSecondo(volt), caso.colpi, 1e-9) << volt;
    EXPECT_NEAR(spaziaturaTratto(caso.punto), caso.spaziatura, 1e-9);
    EXPECT_EQ(esitoTratto(spaziaturaTratto(caso.punto)), caso.esito)
        << caso.punto.x() << "," << caso.punto.y();
  }
  EXPECT_DOUBLE_EQ(colpiAlSecondo(20), 130);
  EXPECT_DOUBLE_EQ(colpiAlSecondo(0), 50);
  const struct {
    double spaziatura;
    EsitoTratto esito;
  } soglie[] = {{0.1999, EsitoTratto::lento},
                {0.2, EsitoTratto::giusto},
                {0.6, EsitoTratto::giusto},
                {0.6001, EsitoTratto::veloce}};
  for (const auto& caso : soglie) EXPECT_EQ(esitoTratto(caso.spaziatura), caso.esito) << caso.spaziatura;
  EXPECT_EQ(esitoTrattoKey(EsitoTratto::lento), QStringLiteral("scuola_libro.tratto_lento"));
  EXPECT_EQ(esitoTrattoKey(EsitoTratto::veloce), QStringLiteral("scuola_libro.tratto_veloce"));
}

TEST(TrattoMacchinetta, TheHitsAreSpacedByTheVerdictsDistanceNeverUnderOneAndFadedOverASmearWhenSlow) {
  const LinguaDiProva lingua("it", tabellaTratto());
  const TrattoPainter::Testi testi = TrattoPainter::testi();
  EXPECT_EQ(testi.voltAlto, QStringLiteral("10 V"));
  EXPECT_EQ(testi.voltBasso, QStringLiteral("4 V")) << "the axes take the plain numbers";
  ASSERT_TRUE(testi.esiti);
  EXPECT_EQ((*testi.esiti)[1], QStringLiteral("Giusto"));

  const auto punto = std::make_shared<ValueNotifier<QPointF>>(QPointF(1, 1));
  const TrattoPainter pittore(punto, kBluDiProva, testi);
  const auto colpi = [](const std::vector<CanvasOp>& tutte, double y) {
    std::vector<CanvasOp> scelte;
    for (const CanvasOp& op : cerchi(tutte))
      if (op.p0.y() == y && op.paint.style == CanvasPaintStyle::fill && op.paint.color != kBluDiProva)
        scelte.push_back(op);
    return scelte;
  };
  // 1600 × 900: s 900, t 99, the row from x 320 to 1504 at y 450.
  const std::vector<CanvasOp> veloce = comandiDelPittore(pittore, {1600, 900});
  const std::vector<CanvasOp> lontani = colpi(veloce, 450);
  ASSERT_EQ(lontani.size(), 6u);
  EXPECT_DOUBLE_EQ(lontani[0].p0.x(), 320);
  EXPECT_NEAR(lontani[1].p0.x() - lontani[0].p0.x(), 0.22 * 900, 1e-9);
  EXPECT_DOUBLE_EQ(lontani[0].radius, 24.75);
  EXPECT_EQ(lontani[0].paint.color, argbWithAlpha(kScuro, 0.95));
  EXPECT_FALSE(std::any_of(veloce.begin(), veloce.end(), [](const CanvasOp& op) {
    return op.paint.maskBlurSigma > 0;
  })) << "no smear unless too slow";
  const std::vector<CanvasOp> segno = cerchi(veloce);
  const auto anello =
      std::find_if(segno.begin(), segno.end(), [](const CanvasOp& op) { return op.radius == 36; });
  ASSERT_NE(anello, segno.end());
  EXPECT_EQ(anello->p0, QPointF(1600, 900)) << "the marker at the point";
  EXPECT_DOUBLE_EQ(anello->paint.strokeWidth, 2);
  EXPECT_FALSE(usaColore(veloce, kBluDiProva)) << "a wrong verdict is written in dark";

  punto->setValue(QPointF(0.37, 0.42));
  EXPECT_TRUE(usaColore(comandiDelPittore(pittore, {1600, 900}), kBluDiProva))
      << "the right one in the accent";

  // Too slow on a small drawing: 0.038 × t is under one unit, so the hits are one apart.
  punto->setValue(QPointF(0, 0));
  const std::vector<CanvasOp> lento = comandiDelPittore(pittore, {100, 50});
  const auto macchia = std::find_if(lento.begin(), lento.end(), [](const CanvasOp& op) {
    return op.kind == CanvasOp::Kind::drawLine && op.paint.maskBlurSigma > 0;
  });
  ASSERT_NE(macchia, lento.end());
  EXPECT_EQ(macchia->p0, QPointF(20, 25));
  EXPECT_DOUBLE_EQ(macchia->paint.maskBlurSigma, 0.375 * 5.5);
  EXPECT_EQ(macchia->paint.color, argbWithAlpha(kBluDiProva, 0.35));
  const std::vector<CanvasOp> vicini = colpi(lento, 25);
  ASSERT_EQ(vicini.size(), 75u) << "one every unit from 20 to 94";
  EXPECT_DOUBLE_EQ(vicini[1].p0.x() - vicini[0].p0.x(), 1);
  EXPECT_EQ(vicini[0].paint.color, argbWithAlpha(kScuro, 0.35));
  EXPECT_LT(macchia - lento.begin(),
            std::find_if(lento.begin(), lento.end(),
                         [&](const CanvasOp& op) { return op.kind == CanvasOp::Kind::drawCircle; }) -
                lento.begin())
      << "the smear goes under the dots";

  EXPECT_TRUE(comandiDelPittore(pittore, {0, 900}).empty());
  EXPECT_TRUE(comandiDelPittore(pittore, {1600, 0}).empty());
  EXPECT_FALSE(TrattoPainter(punto, kBluDiProva, testi).shouldRepaint(pittore));
  EXPECT_TRUE(TrattoPainter(punto, 0xFF000000, testi).shouldRepaint(pittore));
  EXPECT_TRUE(
      TrattoPainter(std::make_shared<ValueNotifier<QPointF>>(), kBluDiProva, testi).shouldRepaint(pittore));
}

// The Italian "too slow" verdict is wider than a narrow drawing's room: it shrinks to end at
// 0.96 w without passing left of the volt axis, and a short one keeps its full size there.
TEST(TrattoMacchinetta, AVerdictTooLongForTheDrawingShrinksToTheRoomRightOfTheAxis) {
  const LinguaDiProva lingua("it", tabellaTratto());
  const auto punto = std::make_shared<ValueNotifier<QPointF>>(QPointF(0, 0));
  TrattoPainter::Testi testi = TrattoPainter::testi();
  testi.esiti = std::make_shared<const std::array<QString, 3>>(
      std::array<QString, 3>{QStringLiteral("Troppo lento: i colpi si sovrappongono e la pelle si rovina"),
                             QStringLiteral("Giusto"), QStringLiteral("Veloce")});
  const TrattoPainter pittore(punto, kBluDiProva, testi);
  for (const QSizeF taglia : {QSizeF(460, 258.75), QSizeF(1600, 900)}) {
    const std::vector<CanvasOp> tutte = comandiDelPittore(pittore, taglia);
    QRectF scritta;
    for (const CanvasOp& op : tutte)
      if (op.kind == CanvasOp::Kind::drawPath && op.paint.color == kScuro &&
          op.path.boundingRect().top() < 0.2 * taglia.height())
        scritta = scritta.united(op.path.boundingRect());
    ASSERT_FALSE(scritta.isEmpty()) << taglia.width();
    EXPECT_GE(scritta.left(), 0.18 * taglia.width()) << taglia.width() << ": clear of the axis";
    EXPECT_LE(scritta.right(), 0.96 * taglia.width() + 1e-6) << taglia.width();
    EXPECT_NEAR(scritta.center().y(), 0.1 * taglia.height(), 0.04 * taglia.height()) << taglia.width();
  }
  punto->setValue(QPointF(0.37, 0.42));
  QRectF giusto;
  for (const CanvasOp& op : comandiDelPittore(pittore, {1600, 900}))
    if (op.kind == CanvasOp::Kind::drawPath && op.paint.color == kBluDiProva)
      giusto = giusto.united(op.path.boundingRect());
  EXPECT_NEAR(giusto.right(), 0.96 * 1600, 0.01 * 900) << "a short verdict ends on its point";
  EXPECT_GT(giusto.height(), 0.035 * 900) << "at its full size, 0.065 s";
}

TEST(TrattoMacchinetta, TheCaptionFollowsTheMarkerDraggedAndClampedToTheDrawing) {
  const LinguaDiProva lingua("it", tabellaTratto());
  TavolaTratto tavola(kBluDiProva);
  tavola.resize(800, tavola.heightForWidth(800));
  tavola.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.trattoMacchinetta"));
  EXPECT_EQ(tavola.punto(), QPointF(0.37, 0.42));
  ASSERT_EQ(tavola.testo()->objectName(), QStringLiteral("libro:tavola.trattoMacchinetta.testo"));
  EXPECT_TRUE(tavola.testo()->text().contains(QStringLiteral("7,5 V, 40</span> \u00B7 Giusto")))
      << tavola.testo()->text().toStdString();
  QWidget* tocco = tavola.disegno();
  ASSERT_EQ(tocco->objectName(), QStringLiteral("libro:tavola.trattoMacchinetta.tocco"));
  EXPECT_NEAR(double(tocco->width()) / tocco->height(), 16.0 / 9, 0.01);
  premi(tocco, QPointF(0, 0));
  EXPECT_EQ(tavola.punto(), QPointF(0, 0));
  EXPECT_TRUE(tavola.testo()->text().contains(QStringLiteral("10 V, 5</span> \u00B7 Lento")));
  muovi(tocco, QPointF(tocco->width() + 50, tocco->height() + 50));
  EXPECT_EQ(tavola.punto(), QPointF(1, 1)) << "clamped to the corner";
  EXPECT_TRUE(
      tavola.testo()->text().contains(QStringLiteral("4 V, 100</span> \u00B7 Veloce &lt;troppo&gt;")));
  muovi(tocco, QPointF(-30, -30));
  EXPECT_EQ(tavola.punto(), QPointF(0, 0));
  QTest::mouseRelease(tocco, Qt::LeftButton, {}, QPoint(3, 3));

  tavola._sposta(QPointF(5, 5), QSizeF(0, 100));
  tavola._sposta(QPointF(5, 5), QSizeF(100, 0));
  EXPECT_EQ(tavola.punto(), QPointF(0, 0)) << "a drawing of no size ignores the pointer";
  EXPECT_TRUE(qobject_cast<TavolaTratto*>(
      TavolaScuolaVista(TavolaScuola::trattoMacchinetta, kBluDiProva).contenuto()));
}

}  // namespace
}  // namespace orv::ui
