#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_vista.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "platform/src/animation_controller.h"
#include "platform/src/base/timer_service.h"

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/comandi_del_pittore.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kAccentoTrova = 0xFF7C3AED;

// Where a drawing point lies on the area's card.
QPoint sullaCarta(const TrovaPezzoArea& area, double x, double y) {
  const QSize carta = area.tocco()->size();
  return QPoint(static_cast<int>(std::lround(x * carta.width() / 0.7)),
                static_cast<int>(std::lround(y * carta.height())));
}

// Whether the part's first zone is filled flat grey in the painter's drawing.
bool grigio(const TrovaPezzoArea& area, MacchinaScuola macchina, int pezzo) {
  const QSizeF taglia(1600, 900);
  const QRectF zona = zonePezzo(macchina, pezzo).front();
  for (const CanvasOp& op : comandiDelPittore(area.painter(), taglia)) {
    if (op.kind != CanvasOp::Kind::drawPath || op.paint.style != CanvasPaintStyle::fill) continue;
    const QRectF r = op.path.boundingRect();
    if (op.paint.color == valore(0.45) && !op.paint.gradient &&
        r.intersects(QRectF(zona.x() * 1600, zona.y() * 900, zona.width() * 1600, zona.height() * 900)))
      return true;
  }
  return false;
}

TEST(TrovaPezzo, TheCardKeepsTheDrawingsShapeCentredInTheSpaceGiven) {
  EXPECT_EQ(TrovaPezzoArea::kRapporto, 1.2444444444444442);
  TrovaPezzoArea area({MacchinaScuola::rotativa, kAccentoTrova, {}, {}, {}});
  area.resize(1000, 500);
  area.show();
  EXPECT_EQ(area.tocco()->objectName(), QStringLiteral("libro:trova.tocco"));
  EXPECT_EQ(area.tocco()->geometry(), QRect(189, 0, 622, 500));
  area.resize(400, 800);
  EXPECT_EQ(area.tocco()->geometry(), QRect(0, 239, 400, 321));
}

TEST(TrovaPezzo, ATapReportsThePartOnTheDrawingWithTheBackSpringBeforeTheFrameAndNothingNearTheRightEdge) {
  std::vector<int> scelte;
  TrovaPezzoArea area(
      {MacchinaScuola::bobine, kAccentoTrova, [&](int pezzo) { scelte.push_back(pezzo); }, {}, {}});
  area.resize(700, 500);
  area.show();
  QTest::mouseClick(area.tocco(), Qt::LeftButton, {}, sullaCarta(area, 0.22, 0.15));
  QTest::mouseClick(area.tocco(), Qt::LeftButton, {}, sullaCarta(area, 0.52, 0.6));
  QTest::mouseClick(area.tocco(), Qt::LeftButton, {}, sullaCarta(area, 0.05, 0.9));
  EXPECT_EQ(scelte, (std::vector<int>{static_cast<int>(PezzoBobine::mollaDietro),
                                      static_cast<int>(PezzoBobine::telaio)}))
      << "the back spring (2), never the frame (11); empty paper reports nothing";

  // A press dragged away is no tap.
  scelte.clear();
  QTest::mousePress(area.tocco(), Qt::LeftButton, {}, sullaCarta(area, 0.22, 0.15));
  QTest::mouseMove(area.tocco(), sullaCarta(area, 0.4, 0.4));
  QTest::mouseRelease(area.tocco(), Qt::LeftButton, {}, sullaCarta(area, 0.4, 0.4));
  EXPECT_TRUE(scelte.empty());

  for (const MacchinaScuola macchina :
       {MacchinaScuola::bobine, MacchinaScuola::rotativa, MacchinaScuola::penna}) {
    // A card 700 wide paints a drawing 1000 wide: pixels 681 to 699 are x 0.681 to 0.699 (at 680
    // itself the division by 0.7 may land a hair inside the vice).
    for (int x = 681; x < 700; ++x) {
      for (int y = 0; y < 450; y += 3) {
        EXPECT_FALSE(TrovaPezzoArea::_pezzoDelTocco(macchina, QPointF(x, y), {700, 450})) << x << " " << y;
      }
    }
    EXPECT_FALSE(TrovaPezzoArea::_pezzoDelTocco(macchina, {100, 100}, {0, 450}));
    EXPECT_FALSE(TrovaPezzoArea::_pezzoDelTocco(macchina, {100, 100}, {700, 0}));
  }
}

TEST(TrovaPezzo, WithoutAnActionTapsChangeAndReportNothing) {
  TrovaPezzoArea area({MacchinaScuola::penna, kAccentoTrova, {}, static_cast<int>(PezzoPenna::ago), {}});
  area.resize(700, 500);
  area.show();
  QTest::mouseClick(area.tocco(), Qt::LeftButton, {}, sullaCarta(area, 0.5, 0.44));
  EXPECT_EQ(area.trovato().value(), static_cast<int>(PezzoPenna::ago));
  EXPECT_FALSE(area.sbagliato().value());
}

TEST(TrovaPezzo, TheHostsNewWrongPartMovesTheGreyMarkAndTheFoundPartLightsInTheAccent) {
  const int condensatore = static_cast<int>(PezzoBobine::condensatore);
  const int morsa = static_cast<int>(PezzoBobine::morsa);
  TrovaPezzoArea area({MacchinaScuola::bobine, kAccentoTrova, [](int) {}, {}, {}});
  EXPECT_FALSE(grigio(area, MacchinaScuola::bobine, condensatore));
  int ridisegni = 0;
  area.painter().ridisegno()->addListener([&] { ++ridisegni; });

  area.aggiorna({MacchinaScuola::bobine, kAccentoTrova, [](int) {}, {}, condensatore});
  EXPECT_TRUE(grigio(area, MacchinaScuola::bobine, condensatore));
  area.aggiorna({MacchinaScuola::bobine, kAccentoTrova, [](int) {}, {}, morsa});
  EXPECT_FALSE(grigio(area, MacchinaScuola::bobine, condensatore));
  EXPECT_TRUE(grigio(area, MacchinaScuola::bobine, morsa));
  EXPECT_EQ(ridisegni, 2);

  area.aggiorna({MacchinaScuola::bobine, kAccentoTrova, {}, morsa, {}});
  EXPECT_FALSE(grigio(area, MacchinaScuola::bobine, morsa));
  bool acceso = false;
  for (const CanvasOp& op : comandiDelPittore(area.painter(), {1600, 900}))
    if (op.paint.color == argbWithAlpha(kAccentoTrova, 0.55)) acceso = true;
  EXPECT_TRUE(acceso);
  // Standing still: the coil machine's contact closed, its current drawn; no legend.
  bool corrente = false;
  double destra = 0;
  for (const CanvasOp& op : comandiDelPittore(area.painter(), {1600, 900})) {
    if (op.paint.color == argbWithAlpha(kAccentoTrova, 0.35)) corrente = true;
    if (op.kind == CanvasOp::Kind::drawPath) destra = std::max(destra, op.path.boundingRect().right());
  }
  EXPECT_TRUE(corrente);
  EXPECT_LE(destra, 0.7 * 1600);
}

TEST(TavolaMacchinaTest, TheStrikeResumesWhereItStoodOneCyclePer2400MsAndTheSliderStopsIt) {
  ManualTimerService timers;
  TavolaMacchina tavola(MacchinaScuola::rotativa, kAccentoTrova, &timers);
  EXPECT_EQ(tavola.objectName(), QStringLiteral("libro:tavola.macchina.rotativa"));
  EXPECT_TRUE(tavola.pulsante()->text().startsWith(QStringLiteral("\u25B6")));
  tavola.cursore()->setValue(400);
  EXPECT_DOUBLE_EQ(tavola.fase().value(), 0.4);
  QTest::mouseClick(tavola.pulsante(), Qt::LeftButton);
  EXPECT_TRUE(tavola.batte().value());
  EXPECT_TRUE(tavola.fase().isAnimating());
  EXPECT_FALSE(tavola.pulsante()->text().startsWith(QStringLiteral("\u25B6")))
      << "the pause sign while striking";
  timers.advance(1'200'000);
  EXPECT_NEAR(tavola.fase().value(), 0.9, 0.01);
  timers.advance(600'000);
  EXPECT_NEAR(tavola.fase().value(), 0.15, 0.01) << "over and over from 0";
  EXPECT_NEAR(tavola.cursore()->value(), 150, 10) << "the slider follows the strike";
  EXPECT_TRUE(tavola.batte().value());

  tavola.cursore()->setValue(700);
  EXPECT_FALSE(tavola.batte().value());
  EXPECT_FALSE(tavola.fase().isAnimating());
  EXPECT_DOUBLE_EQ(tavola.fase().value(), 0.7);
  EXPECT_TRUE(tavola.pulsante()->text().startsWith(QStringLiteral("\u25B6")));
  timers.advance(1'000'000);
  EXPECT_DOUBLE_EQ(tavola.fase().value(), 0.7);

  QTest::mouseClick(tavola.pulsante(), Qt::LeftButton);
  QTest::mouseClick(tavola.pulsante(), Qt::LeftButton);
  EXPECT_FALSE(tavola.batte().value());
  EXPECT_FALSE(tavola.fase().isAnimating()) << "the second press stops it where it is";
}

TEST(TavolaMacchinaTest, ALegendRowOrAPartSelectsAndEmptyPaperKeepsTheSelectionInTheCaption) {
  ManualTimerService timers;
  TavolaMacchina tavola(MacchinaScuola::bobine, kAccentoTrova, &timers);
  tavola.vista3D().setValue(false);
  tavola.resize(800, 700);
  tavola.show();
  QWidget* schema = tavola.schema();
  ASSERT_NE(schema, nullptr);
  EXPECT_EQ(schema->objectName(), QStringLiteral("libro:tavola.macchina.tocco"));
  const auto punto = [&](double x, double y) {
    return QPoint(static_cast<int>(x * schema->width()), static_cast<int>(y * schema->height()));
  };
  EXPECT_TRUE(
      tavola.testo()->text().contains(S::current()->t(QStringLiteral("scuola_libro.macchina_tocca"))));
  QTest::mouseClick(schema, Qt::LeftButton, {}, punto(0.8, 0.06));
  EXPECT_EQ(tavola.scelto().value(), 0) << "the legend's first row";
  QTest::mouseClick(schema, Qt::LeftButton, {}, punto(0.02, 0.02));
  EXPECT_EQ(tavola.scelto().value(), 0) << "empty paper keeps it";
  QTest::mouseClick(schema, Qt::LeftButton, {}, punto(0.52, 0.6));
  EXPECT_EQ(tavola.scelto().value(), static_cast<int>(PezzoBobine::telaio));
  const QString testo = tavola.testo()->text();
  EXPECT_TRUE(testo.contains(S::current()->t(QStringLiteral("scuola_libro.bobine_telaio")).toHtmlEscaped()));
  EXPECT_TRUE(testo.contains(QStringLiteral(" \u00B7 ")));
  EXPECT_TRUE(
      testo.contains(S::current()->t(QStringLiteral("scuola_libro.bobine_telaio_serve")).toHtmlEscaped()));
  EXPECT_DOUBLE_EQ(tavola.fase().value(), 0) << "a selection does not move the strike";
  tavola._tocca({10, 10}, {0, 400});
  EXPECT_EQ(tavola.scelto().value(), static_cast<int>(PezzoBobine::telaio));
}

TEST(TavolaMacchinaTest, OnlyTheCoilPlateTurnsSquareIn3DBelow600AndTheOthersNeverShowTheSwitch) {
  ManualTimerService timers;
  for (const MacchinaScuola macchina : {MacchinaScuola::rotativa, MacchinaScuola::penna}) {
    TavolaMacchina tavola(macchina, kAccentoTrova, &timers);
    tavola.pronto3D().setValue(true);
    EXPECT_EQ(tavola.scelta(), nullptr);
    EXPECT_EQ(tavola.vista()->heightForWidth(500), 281);
    EXPECT_TRUE(
        tavola.testo()->text().contains(S::current()->t(QStringLiteral("scuola_libro.macchina_tocca"))));
  }
  TavolaMacchina bobine(MacchinaScuola::bobine, kAccentoTrova, &timers);
  EXPECT_EQ(bobine.vista()->heightForWidth(500), 281) << "16:9 until the model is shown";
  bobine.pronto3D().setValue(true);
  EXPECT_EQ(bobine.vista()->heightForWidth(500), 500);
  EXPECT_EQ(bobine.vista()->heightForWidth(700), 394);
  EXPECT_TRUE(
      bobine.testo()->text().contains(S::current()->t(QStringLiteral("scuola_libro.macchina_tocca_3d"))));
  bobine.vista3D().setValue(false);
  EXPECT_EQ(bobine.vista()->heightForWidth(500), 281);
  EXPECT_TRUE(
      bobine.testo()->text().contains(S::current()->t(QStringLiteral("scuola_libro.macchina_tocca"))));
}

}  // namespace
}  // namespace orv::ui
