#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_progressi.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/banco_progressi.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/scuola_coach_standin.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/files/atomic_write_queue.h"
#include "platform/src/files/path_text.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

using BancoRicalco = BancoProgressi;

// Three exercises, each one level line across the middle of the unit square.
std::vector<EsercizioRicalco> treLineeRicalco() {
  std::vector<EsercizioRicalco> esercizi;
  for (const char* chiave : {"es1", "es2", "es3"})
    esercizi.push_back({QLatin1String(chiave), {retta({0, 0.5}, {1, 0.5})}});
  return esercizi;
}

void mouseRicalco(QWidget* widget, QEvent::Type tipo, QPointF dove) {
  const Qt::MouseButton bottone = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons premuti = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent evento(tipo, dove, widget->mapToGlobal(dove), bottone, premuti, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &evento);
}

// One stroke with the mouse through the points.
void trattoRicalco(QWidget* foglio, const std::vector<QPointF>& punti) {
  mouseRicalco(foglio, QEvent::MouseButtonPress, punti.front());
  for (size_t i = 1; i < punti.size(); ++i) mouseRicalco(foglio, QEvent::MouseMove, punti[i]);
  mouseRicalco(foglio, QEvent::MouseButtonRelease, punti.back());
}

struct PannelloRicalco {
  BancoRicalco banco;
  std::unique_ptr<ScuolaRicalco> pane;

  explicit PannelloRicalco(std::optional<QString> libero = std::nullopt,
                           std::shared_ptr<const CoachScuolaAnalizza> coach = nullptr,
                           std::optional<QString> consegna = std::nullopt) {
    pane = std::make_unique<ScuolaRicalco>(ScuolaRicalco::Ingressi{.esercizi = treLineeRicalco(),
                                                                   .colore = 0xFF2563EB,
                                                                   .pagina = QStringLiteral("1.1"),
                                                                   .progressi = banco.progressi.get(),
                                                                   .libero = std::move(libero),
                                                                   .coach = std::move(coach),
                                                                   .consegna = std::move(consegna)});
    pane->resize(640, 620);
    pane->show();
    QCoreApplication::processEvents();
  }
  QWidget* foglio() const { return pane->findChild<QWidget*>(QStringLiteral("libro:ricalco.foglio")); }
  QString titolo() const { return pane->findChild<QLabel*>(QStringLiteral("libro:ricalco.titolo"))->text(); }
  QAbstractButton* bottone(const char* nome) const {
    return pane->findChild<QAbstractButton*>(QLatin1String(nome));
  }
  // The guide line of every exercise, on the sheet.
  double yGuida() const { return foglio()->height() / 2.0; }
};

TEST(ScuolaRicalco, OnlyMovesOfOnePointFiveOrMoreAddAndEachEndRecordsTheVoteInTheTitle) {
  PannelloRicalco p;
  QWidget* foglio = p.foglio();
  ASSERT_TRUE(foglio);
  EXPECT_EQ(p.titolo(), QStringLiteral("SCUOLA_LIBRO.RICALCO_TITOLO")) << "no best vote yet";
  const double y = p.yGuida();
  mouseRicalco(foglio, QEvent::MouseButtonPress, {100, y});
  mouseRicalco(foglio, QEvent::MouseMove, {101.4, y});
  ASSERT_EQ(p.pane->ricalco().tratti().size(), 1u);
  EXPECT_EQ(p.pane->ricalco().tratti()[0].size(), 1u) << "1.4 px is dropped";
  mouseRicalco(foglio, QEvent::MouseMove, {101.5, y});
  EXPECT_EQ(p.pane->ricalco().tratti()[0].size(), 2u) << "exactly 1.5 px is added";
  for (double x = 110; x <= 500; x += 10) mouseRicalco(foglio, QEvent::MouseMove, {x, y});
  EXPECT_FALSE(p.pane->ricalco().esito()) << "scored only when the stroke ends";
  mouseRicalco(foglio, QEvent::MouseButtonRelease, {500, y});

  const std::optional<EsitoRicalco> esito = p.pane->ricalco().esito();
  ASSERT_TRUE(esito);
  const EsitoRicalco atteso = valutaRicalco(*p.pane->guideInPixel(), p.pane->ricalco().tratti(),
                                            std::min(foglio->width(), foglio->height()));
  EXPECT_EQ(esito->voto(), atteso.voto());
  EXPECT_GT(esito->voto(), 0);
  EXPECT_EQ(p.banco.progressi->progresso(QStringLiteral("1.1")).votoDi(0), esito->voto());
  EXPECT_EQ(p.titolo(), QStringLiteral("SCUOLA_LIBRO.RICALCO_TITOLO \u00B7 SCUOLA_LIBRO.RICALCO_MEGLIO"));
  EXPECT_EQ(p.pane->findChild<QLabel*>(QStringLiteral("libro:ricalco.voto"))->text(),
            QString::number(esito->voto()));
  EXPECT_EQ(p.pane->findChild<QLabel*>(QStringLiteral("libro:ricalco.giudizio"))->text(),
            chiaveGiudizio(*esito));

  // A worse stroke lowers the shown vote, never the stored one.
  const int meglio = esito->voto();
  trattoRicalco(foglio, {{100, 20}, {500, 20}});
  EXPECT_LT(p.pane->ricalco().esito()->voto(), meglio);
  EXPECT_EQ(p.banco.progressi->progresso(QStringLiteral("1.1")).votoDi(0), meglio);
}

TEST(ScuolaRicalco, ASecondPointerIsIgnoredAndACancelledStrokeWaitsForTheNextEnd) {
  PannelloRicalco p;
  QWidget* foglio = p.foglio();
  const int y = int(p.yGuida());
  QPointingDevice* schermo = QTest::createTouchDevice();
  QTest::touchEvent(foglio, schermo).press(1, QPoint(100, y), foglio);
  QTest::touchEvent(foglio, schermo).move(1, QPoint(200, y), foglio).press(2, QPoint(300, 40), foglio);
  QTest::touchEvent(foglio, schermo).move(1, QPoint(300, y), foglio).move(2, QPoint(400, 40), foglio);
  ASSERT_EQ(p.pane->ricalco().tratti().size(), 1u) << "the second finger draws nothing";
  EXPECT_EQ(p.pane->ricalco().tratti()[0].size(), 3u);
  QTest::touchEvent(foglio, schermo).release(2, QPoint(400, 40), foglio).move(1, QPoint(300, y), foglio);
  EXPECT_FALSE(p.pane->ricalco().esito()) << "the second finger's end scores nothing";

  QTouchEvent annullato(QEvent::TouchCancel, schermo);
  QCoreApplication::sendEvent(foglio, &annullato);
  EXPECT_EQ(p.pane->ricalco().tratti().size(), 1u) << "the cancelled stroke stays";
  EXPECT_FALSE(p.pane->ricalco().esito());
  EXPECT_FALSE(p.banco.progressi->progresso(QStringLiteral("1.1")).votoDi(0));

  trattoRicalco(foglio, {{310, double(y)}, {400, double(y)}});
  ASSERT_EQ(p.pane->ricalco().tratti().size(), 2u);
  const EsitoRicalco tutti = valutaRicalco(*p.pane->guideInPixel(), p.pane->ricalco().tratti(),
                                           std::min(foglio->width(), foglio->height()));
  const EsitoRicalco ultimo = valutaRicalco(*p.pane->guideInPixel(), {p.pane->ricalco().tratti()[1]},
                                            std::min(foglio->width(), foglio->height()));
  ASSERT_NE(tutti.voto(), ultimo.voto());
  EXPECT_EQ(p.pane->ricalco().esito()->voto(), tutti.voto()) << "both strokes are scored together";
}

TEST(ScuolaRicalco, NextStopsAtTheLastTracingUnlessTheFreeStepFollows) {
  for (const bool conLibero : {false, true}) {
    PannelloRicalco p(conLibero ? std::optional<QString>(QStringLiteral("brief")) : std::nullopt);
    QAbstractButton* dopo = p.bottone("libro:ricalco.dopo");
    QAbstractButton* prima = p.bottone("libro:ricalco.prima");
    ASSERT_TRUE(dopo && prima);
    EXPECT_FALSE(prima->isEnabled());
    for (int passo = 0; passo < 2; ++passo) {
      EXPECT_TRUE(dopo->isEnabled()) << passo;
      dopo->click();
    }
    EXPECT_EQ(p.pane->ricalco().indice(), 2);
    EXPECT_TRUE(prima->isEnabled());
    EXPECT_EQ(dopo->isEnabled(), conLibero);
    if (!conLibero) continue;
    dopo->click();
    EXPECT_TRUE(p.pane->suLibero());
    EXPECT_FALSE(dopo->isEnabled());
    EXPECT_EQ(p.titolo(), QStringLiteral("SCUOLA_LIBRO.LIBERO_TITOLO"));
    EXPECT_FALSE(p.foglio()->isVisible());
    EXPECT_TRUE(p.pane->findChild<QWidget*>(QStringLiteral("libro:libero.foglio"))->isVisible());
    EXPECT_FALSE(p.bottone("libro:libero.coach")->isEnabled()) << "an empty sheet is not sent";
  }
}

TEST(ScuolaRicalco, ThePointerUpAfterAStepChangeScoresTheNewEmptyStepOnlyWhenItHasNoVote) {
  PannelloRicalco p;
  QWidget* foglio = p.foglio();
  const double y = p.yGuida();
  mouseRicalco(foglio, QEvent::MouseButtonPress, {100, y});
  p.pane->ricalco().vai(1);
  mouseRicalco(foglio, QEvent::MouseMove, {300, y});
  EXPECT_TRUE(p.pane->ricalco().tratti().empty()) << "the new step has no stroke to extend";
  mouseRicalco(foglio, QEvent::MouseButtonRelease, {300, y});
  EXPECT_EQ(p.pane->ricalco().esito()->voto(), 0);
  EXPECT_EQ(p.banco.progressi->progresso(QStringLiteral("1.1")).votoDi(1), 0);
  EXPECT_FALSE(p.bottone("libro:ricalco.ricomincia")->isEnabled());
}

// The free step against the back-end stand-in: its default analysis has one serious flaw
// and one without a seriousness.
struct RicalcoConCoach : ::testing::Test {
  testing::CoachSulBanco sulBanco;
  standin::BackendStandin& backend = sulBanco.backend;
  std::shared_ptr<const CoachScuolaAnalizza> coach = sulBanco.coach;

  static void disegnaEChiedi(PannelloRicalco& p) {
    p.bottone("libro:ricalco.dopo")->click();
    p.bottone("libro:ricalco.dopo")->click();
    p.bottone("libro:ricalco.dopo")->click();
    ASSERT_TRUE(p.pane->suLibero());
    auto* libero = p.pane->findChild<FoglioDaDisegnare*>(QStringLiteral("libro:libero.foglio"));
    ASSERT_TRUE(libero);
    trattoRicalco(libero, {{200, 200}, {260, 240}, {320, 200}});
    ASSERT_TRUE(p.bottone("libro:libero.coach")->isEnabled());
    p.bottone("libro:libero.coach")->click();
  }
  static void attendi(const std::function<bool()>& fatto) {
    QDeadlineTimer limite(10000);
    while (!fatto() && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

TEST_F(RicalcoConCoach, TheAnswerShowsItsVoteAndLinesAsPlainTextAndGoesToThePagesProgress) {
  PannelloRicalco p(QStringLiteral("brief"), coach, QStringLiteral("disegna un <b>vaso</b>"));
  disegnaEChiedi(p);
  EXPECT_TRUE(p.pane->libero().chiedendo());
  EXPECT_FALSE(p.bottone("libro:libero.coach")->isEnabled()) << "one request at a time";
  attendi([&] { return !p.pane->libero().chiedendo(); });
  ASSERT_TRUE(p.pane->libero().risposta());
  EXPECT_EQ(p.pane->findChild<QLabel*>(QStringLiteral("libro:libero.voto"))->text(), QStringLiteral("55"));
  auto* risposta = p.pane->findChild<QLabel*>(QStringLiteral("libro:libero.risposta"));
  EXPECT_EQ(
      risposta->text(),
      QStringLiteral("Due forme da rivedere\n\u2022 mano: accorciare\n\u2022 linea del braccio spezzata"));
  EXPECT_EQ(risposta->textFormat(), Qt::PlainText);
  const ProgressoPagina& progresso = p.banco.progressi->progresso(QStringLiteral("1.1"));
  EXPECT_EQ(progresso.coach, risposta->text());
  EXPECT_EQ(progresso.votoCoach, 55);
  EXPECT_EQ(p.bottone("libro:libero.coach")->text(),
            QStringLiteral("\u2726  scuola_libro.quaderno_coach_ancora"));

  const auto richieste = backend.requestsTo("POST", "/canvas/v1/tools/analyze-shapes");
  ASSERT_EQ(richieste.size(), 1u);
  const Json corpo = Json::parse(richieste[0].body);
  EXPECT_EQ(corpo["context"]["consegna"], "disegna un <b>vaso</b>");
  const QByteArray png =
      QByteArray::fromBase64(QByteArray::fromStdString(corpo["image_base64"].get<std::string>()));
  const QImage immagine = QImage::fromData(png, "PNG");
  EXPECT_EQ(immagine.size(), QSize(768, 768));
}

TEST_F(RicalcoConCoach, AFailedOrEmptyAnswerShowsTheErrorLineAndStoresNothing) {
  backend.queueReply("POST", "/canvas/v1/tools/analyze-shapes", standin::CannedReply{500, R"({"ok":false})"});
  backend.queueReply("POST", "/canvas/v1/tools/analyze-shapes",
                     standin::CannedReply{200, R"({"ok":true,"corretto":true,"sintesi":"","errori":[]})"});
  PannelloRicalco p(QStringLiteral("brief"), coach);
  disegnaEChiedi(p);
  for (int volta = 0; volta < 2; ++volta) {
    attendi([&] { return !p.pane->libero().chiedendo(); });
    EXPECT_TRUE(p.pane->libero().errore()) << volta;
    EXPECT_TRUE(p.pane->findChild<QLabel*>(QStringLiteral("libro:libero.errore"))->isVisible());
    EXPECT_FALSE(p.banco.progressi->progresso(QStringLiteral("1.1")).coach);
    if (volta == 0) p.bottone("libro:libero.coach")->click();
  }
  p.bottone("libro:libero.ricomincia")->click();
  EXPECT_FALSE(p.pane->libero().errore());
  EXPECT_TRUE(p.pane->libero().vuoto());
  const auto richieste = backend.requestsTo("POST", "/canvas/v1/tools/analyze-shapes");
  ASSERT_EQ(richieste.size(), 2u);
  for (const auto& richiesta : richieste)
    EXPECT_FALSE(Json::parse(richiesta.body).contains("context")) << "a page without a brief sends none";
}

TEST_F(RicalcoConCoach, AnAnswerAfterThePaneIsGoneLandsWhileTheStoreIsOpenAndIsDroppedOnceItIsClosed) {
  for (const bool chiuso : {false, true}) {
    PannelloRicalco p(QStringLiteral("brief"), coach);
    disegnaEChiedi(p);
    const size_t prima = backend.requests().size();
    p.pane.reset();
    if (chiuso) p.banco.progressi->dispose();
    attendi([&] { return backend.requests().size() > prima; });
    if (chiuso) {
      for (int i = 0; i < 25; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } else {
      attendi([&] { return p.banco.progressi->progresso(QStringLiteral("1.1")).coach.has_value(); });
    }
    EXPECT_EQ(p.banco.progressi->progresso(QStringLiteral("1.1")).votoCoach.has_value(), !chiuso) << chiuso;
  }
}

TEST(ScuolaRicalco, TheFreeStepStartsWithThePagesStoredAnswerShownAsPlainText) {
  BancoRicalco banco;
  banco.progressi->segnaCoach(QStringLiteral("1.1"), QStringLiteral("<b>bene</b>"), 80);
  ScuolaRicalco pane({.esercizi = treLineeRicalco(),
                      .pagina = QStringLiteral("1.1"),
                      .progressi = banco.progressi.get(),
                      .libero = QStringLiteral("brief")});
  ASSERT_TRUE(pane.libero().risposta());
  EXPECT_EQ(*pane.libero().risposta(), (RispostaCoach{QStringLiteral("<b>bene</b>"), 80}));
  pane.ricalco().vai(3);
  auto* risposta = pane.findChild<QLabel*>(QStringLiteral("libro:libero.risposta"));
  EXPECT_EQ(risposta->text(), QStringLiteral("<b>bene</b>"));
  EXPECT_EQ(risposta->textFormat(), Qt::PlainText);
}

}  // namespace
}  // namespace orv::ui
