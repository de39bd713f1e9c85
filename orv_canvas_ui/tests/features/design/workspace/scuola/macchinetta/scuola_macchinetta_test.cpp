#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta.h"

#include <gtest/gtest.h>

#include <qcoro/qcorofuture.h>
#include <QLabel>
#include <QPromise>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <stdexcept>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/banco_progressi.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

QString testo(const QString& chiave, const StringParams& valori = {}) {
  return S::current()->t(chiave, valori);
}

MissioneMacchinetta missione(std::optional<AgoScuola> ago, double voltMin, double voltMax, int tratti,
                             double velocitaMin = 0, double velocitaMax = 1'000'000'000) {
  return {.testo = QStringLiteral("scuola_libro.c3_5_m1"),
          .ago = ago,
          .voltMin = voltMin,
          .voltMax = voltMax,
          .tratti = tratti,
          .velocitaMin = velocitaMin,
          .velocitaMax = velocitaMax};
}

TEST(MancanzaMissione, TheFirstLackInNeedleVoltageLengthSpeedOrder) {
  const MissioneMacchinetta rl7 = missione(AgoScuola::rl7, 7.5, 9, 1, 20, 120);
  const struct {
    TrattoFatto tratto;
    std::optional<MancanzaMissione> manca;
    const char* perche;
  } casi[] = {
      {{AgoScuola::rl7, 7.5, 378, 1'000'000}, std::nullopt, "7.5 V on 7.5..9 at 100 mm/s is good"},
      {{AgoScuola::rl7, 9, 120, 1'000'000}, std::nullopt, "120 px is long enough (31.7 mm/s)"},
      {{AgoScuola::rl7, 8, 119, 500'000}, MancanzaMissione::corto, "119 px is short with all else right"},
      {{AgoScuola::mg7, 4, 10, 1}, MancanzaMissione::ago, "the needle is looked at first"},
      {{AgoScuola::rl7, 7.5 - 0.000000001, 378, 1'000'000}, std::nullopt, "a bound has 1e-9 of slack"},
      {{AgoScuola::rl7, 7.5 - 0.00000001, 378, 1'000'000}, MancanzaMissione::volt, "below the slack"},
      {{AgoScuola::rl7, 9.00000001, 378, 1'000'000}, MancanzaMissione::volt, "above the slack"},
      {{AgoScuola::rl7, 8, 10, 1}, MancanzaMissione::corto, "length before speed"},
      {{AgoScuola::rl7, 8, 378, 10'000'000}, MancanzaMissione::lenta, "10 mm/s"},
      {{AgoScuola::rl7, 8, 378, 0}, MancanzaMissione::lenta, "no duration is no speed"},
      {{AgoScuola::rl7, 8, 3780, 1'000'000}, MancanzaMissione::veloce, "1000 mm/s"},
  };
  for (const auto& caso : casi) EXPECT_EQ(mancanzaMissione(rl7, caso.tratto), caso.manca) << caso.perche;
  EXPECT_EQ(mancanzaMissione(missione(std::nullopt, 0, 99, 1), {AgoScuola::mg7, 7.5, 200, 1'000'000}),
            std::nullopt)
      << "a mission without a needle takes any";
  EXPECT_DOUBLE_EQ(velocitaTratto(378, 1'000'000), 100);
  EXPECT_DOUBLE_EQ(velocitaTratto(378, -5), 0);
}

TEST(StatoMacchinetta, AMissionOfThreeCountsGoodStrokesCompletesOnceAndKeepsItsCountOnALack) {
  StatoMacchinetta stato({missione(AgoScuola::rl7, 5, 10, 3), missione(std::nullopt, 5, 10, 1)});
  int notifiche = 0;
  stato.addListener([&] { ++notifiche; });
  const TrattoFatto buono{AgoScuola::rl7, 7.5, 200, 1'000'000};
  EXPECT_EQ(stato.ancora(), 3);
  EXPECT_EQ(stato.registra(buono), std::nullopt);
  EXPECT_EQ(stato.ancora(), 2);
  EXPECT_FALSE(stato.riuscita());
  EXPECT_EQ(stato.registra(buono), std::nullopt);
  EXPECT_EQ(stato.registra({AgoScuola::rl7, 7.5, 50, 1'000'000}), std::nullopt);
  EXPECT_EQ(stato.manca(), MancanzaMissione::corto);
  EXPECT_EQ(stato.riuscitiDi(0), 2) << "a bad stroke keeps the count";
  EXPECT_EQ(stato.registra(buono), 0) << "the third good stroke completes mission 0";
  EXPECT_TRUE(stato.riuscita());
  EXPECT_EQ(stato.ancora(), 0);
  EXPECT_EQ(stato.fatte(), std::set<int>{0});
  EXPECT_EQ(stato.registra(buono), std::nullopt) << "a completed mission is completed once";
  EXPECT_EQ(stato.fatte().size(), 1u);
  EXPECT_EQ(notifiche, 5) << "one notification a stroke";

  stato.vai(1);
  EXPECT_EQ(stato.indice(), 1);
  EXPECT_FALSE(stato.riuscita());
  EXPECT_EQ(stato.manca(), std::nullopt);
  EXPECT_EQ(stato.riuscitiDi(0), 4) << "counts stay across missions";
  EXPECT_EQ(StatoMacchinetta().registra(buono), std::nullopt) << "no missions, nothing to complete";
  EXPECT_EQ(StatoMacchinetta().ancora(), 0);
}

TEST(StatoMacchinetta, VoltsStayInFiveToTenAndSettersNotifyOnlyOnAChange) {
  StatoMacchinetta stato({missione(std::nullopt, 5, 10, 1)});
  int notifiche = 0;
  stato.addListener([&] { ++notifiche; });
  EXPECT_EQ(stato.volt(), 7.5);
  EXPECT_EQ(stato.ago(), AgoScuola::rl7);
  stato.setVolt(12);
  EXPECT_EQ(stato.volt(), 10);
  stato.setVolt(10);
  stato.setVolt(-3);
  EXPECT_EQ(stato.volt(), 5);
  stato.setAgo(AgoScuola::rl7);
  stato.setAgo(AgoScuola::mg7);
  EXPECT_EQ(notifiche, 3) << "10, 5 and the new needle";
  const TattooMachineSettings m = stato.macchina();
  EXPECT_EQ(m.needle, TattooNeedlePreset::mg7);
  EXPECT_EQ(m.voltage, 5);
  EXPECT_EQ(m.color, 0xFF0D1117u);
  EXPECT_EQ(m.inkDensity, 0.9);
  EXPECT_EQ(m.skinResistance, 0.5);
}

TEST(StatoMacchinetta, AFinishedStrokeJoinsTheLayerWithTheLiftHitsAtMostAndACancelKeepsNothing) {
  StatoMacchinetta stato({missione(std::nullopt, 5, 10, 1)});
  EXPECT_EQ(stato.livello->name, QStringLiteral("scuola"));
  EXPECT_EQ(stato.livello->layerKind, DesignLayerKind::draft);
  const auto tratto = [] {
    auto s = std::make_shared<DrawStroke>();
    s->color = 0xFF0D1117;
    s->points.emplace_back(QPointF(1, 1));
    return s;
  };
  const int disegno = stato.disegno.value();
  stato.iniziaTratto(tratto());
  stato.annullaTratto();
  EXPECT_EQ(stato.vivo, nullptr);
  EXPECT_TRUE(stato.livello->strokes.empty());
  EXPECT_EQ(stato.disegno.value(), disegno + 2);

  stato.iniziaTratto(tratto());
  stato.finisciTratto({}, 1'000'000, 200);
  EXPECT_EQ(stato.livello->strokes.size(), 1u);
  EXPECT_TRUE(stato.livello->machineStrokes.empty()) << "no lift hits, no machine stroke";
  stato.iniziaTratto(tratto());
  stato.finisciTratto({MachineDot{}}, 1'000'000, 200);
  ASSERT_EQ(stato.livello->machineStrokes.size(), 1u);
  EXPECT_EQ(stato.livello->machineStrokes[0]->ink, 0xE00D1117u) << "opacity 0.88 of the stroke's";
  stato.iniziaTratto(std::make_shared<DrawStroke>());
  stato.finisciTratto({MachineDot{}}, 1'000'000, 200);
  EXPECT_EQ(stato.livello->strokes.size(), 2u) << "a stroke without points is not kept";
  const int versione = stato.versioneLivello();
  stato.pulisci();
  EXPECT_TRUE(stato.livello->strokes.empty());
  EXPECT_TRUE(stato.livello->machineStrokes.empty());
  EXPECT_GT(stato.versioneLivello(), versione);
}

TEST(Pressione, NoneOrOutOfRangeReadsHalfAndTheResultStaysIn008To1) {
  EXPECT_EQ(_pressione(0), 0.5);
  EXPECT_EQ(_pressione(1.3), 0.5);
  EXPECT_EQ(_pressione(1.1), 1.0);
  EXPECT_EQ(_pressione(0.01), 0.08);
  EXPECT_EQ(_pressione(0.7), 0.7);
}

QCoro::Task<void> subito() {
  co_return;
}

// The Italian table while a test runs, so a text shows its filled values.
struct MacchinettaTest : ::testing::Test {
  BancoProgressi banco;
  ManualClock orologio{1'700'000'000'000'000};
  std::shared_ptr<const S> primaTabella = S::current();
  int notificheProgressi = 0;

  void SetUp() override {
    const std::optional<Json> it = parseJson(
        testing::readFileBytes(testing::sourceDir() / "assets/packages/orv_canvas_ui/assets/i18n/it.json"));
    ASSERT_TRUE(it);
    S::makeCurrent(std::make_shared<const S>(QStringLiteral("it"), *it, std::vector<Json>{}));
    banco.progressi->addListener([this] { ++notificheProgressi; });
  }
  void TearDown() override { S::makeCurrent(primaTabella); }

  // With the factory's brushes unless given; the factory's are waited for.
  std::unique_ptr<ScuolaMacchinetta> pane(std::vector<MissioneMacchinetta> missioni,
                                          std::optional<PennelliMacchinetta> pennelli = std::nullopt) {
    const bool diFabbrica = !pennelli;
    auto p =
        std::make_unique<ScuolaMacchinetta>(ScuolaMacchinetta::Ingressi{.missioni = std::move(missioni),
                                                                        .colore = 0xFF2563EB,
                                                                        .pagina = QStringLiteral("3.5"),
                                                                        .progressi = banco.progressi.get(),
                                                                        .pennelli = std::move(pennelli),
                                                                        .orologio = &orologio});
    p->resize(520, 760);
    p->show();
    if (diFabbrica) {
      EXPECT_TRUE(orv::testing::waitUntil([&p] { return p->pronti().value(); }));
    }
    QCoreApplication::processEvents();
    return p;
  }

  // A straight stroke of `passi` moves of 10 px right taking `durata` in all.
  void tira(ScuolaMacchinetta& p, int passi, std::int64_t durata, int puntatore = -1) {
    const std::int64_t t0 = orologio.nowMicros();
    PointerEvent e{.pointer = puntatore,
                   .position = {40, 60},
                   .timeStampUs = t0,
                   .kind = PointerDeviceKind::mouse,
                   .pressure = 1};
    p._giu(e);
    for (int i = 1; i <= passi; ++i) {
      orologio.advance(durata / passi);
      e.position = {40.0 + 10 * i, 60};
      e.timeStampUs = orologio.nowMicros();
      p._muovi(e);
    }
    e.pressure = 0;
    p._su(e);
  }

  static QLabel* etichetta(QWidget& p, const char* nome) { return p.findChild<QLabel*>(QLatin1String(nome)); }
  static QString mostrata(QWidget& p) {
    for (const char* nome : {"libro:macchinetta.riuscita", "libro:macchinetta.manca",
                             "libro:macchinetta.aiuto", "libro:macchinetta.ancora"}) {
      QLabel* l = etichetta(p, nome);
      if (l && l->isVisible()) return QLatin1String(nome) + QStringLiteral(" ") + l->text();
    }
    return {};
  }
};

TEST_F(MacchinettaTest, AThreeStrokeMissionShowsTwoLeftThenCompletesAndStoresOneHundredOnce) {
  auto p = pane({missione(AgoScuola::rl7, 5, 10, 3), missione(AgoScuola::rm9, 5, 10, 1)});
  ASSERT_TRUE(p->pronti().value());
  EXPECT_EQ(mostrata(*p),
            QStringLiteral("libro:macchinetta.aiuto ") + testo("scuola_libro.macchinetta_aiuto"));
  tira(*p, 20, 1'000'000);
  EXPECT_EQ(mostrata(*p),
            QStringLiteral("libro:macchinetta.ancora ") +
                testo("scuola_libro.macchinetta_ancora", {{QStringLiteral("n"), QStringLiteral("2")}}));
  tira(*p, 20, 1'000'000);
  EXPECT_EQ(notificheProgressi, 0);
  tira(*p, 20, 1'000'000);
  EXPECT_EQ(mostrata(*p), QStringLiteral("libro:macchinetta.riuscita \u2714  ") +
                              testo("scuola_libro.macchinetta_riuscita"));
  EXPECT_EQ(banco.progressi->progresso(QStringLiteral("3.5")).votoDi(0), 100);
  EXPECT_EQ(notificheProgressi, 1) << "the vote is stored once";
  EXPECT_EQ(etichetta(*p, "libro:macchinetta.fatte")->text(),
            testo("scuola_libro.macchinetta_fatte", {{QStringLiteral("n"), QStringLiteral("1")},
                                                     {QStringLiteral("tot"), QStringLiteral("2")}}));
  EXPECT_TRUE(etichetta(*p, "libro:macchinetta.titolo")->text().contains(QStringLiteral("100")));
  tira(*p, 20, 1'000'000);
  EXPECT_EQ(notificheProgressi, 1) << "more good strokes store nothing";
  EXPECT_EQ(p->stato().livello->strokes.size(), 4u);
  const DrawStroke& primo = *p->stato().livello->strokes.front();
  EXPECT_EQ(primo.brushId.valore(), machineBrushId(TattooNeedlePreset::rl7));
  EXPECT_DOUBLE_EQ(primo.width.valore(), p->stato().macchina().stampBrushWidth());
  EXPECT_DOUBLE_EQ(primo.smoothness.valore(), 0.04);
  EXPECT_GT(primo.points.size(), 2u) << "the sampler laid needle bundles along the move";

  p->findChild<QToolButton*>(QStringLiteral("libro:macchinetta.pulisci"))->click();
  EXPECT_TRUE(p->stato().livello->strokes.empty());
  QTest::mouseClick(p->findChild<QToolButton*>(QStringLiteral("libro:macchinetta.dopo")), Qt::LeftButton);
  EXPECT_EQ(p->stato().indice(), 1);
  EXPECT_FALSE(p->findChild<QToolButton*>(QStringLiteral("libro:macchinetta.dopo"))->isEnabled());
  EXPECT_TRUE(p->findChild<QToolButton*>(QStringLiteral("libro:macchinetta.prima"))->isEnabled());
}

TEST_F(MacchinettaTest, TheWrongNeedleNamesTheMissionsOneAndASlowOrShortStrokeSaysSo) {
  auto p = pane({missione(AgoScuola::rl7, 5, 10, 1, 20, 60)});
  QTest::mouseClick(p->findChild<QWidget*>(QStringLiteral("libro:macchinetta.ago.mg7")), Qt::LeftButton);
  EXPECT_EQ(p->stato().ago(), AgoScuola::mg7);
  tira(*p, 20, 1'000'000);
  const QString manca = etichetta(*p, "libro:macchinetta.manca")->text();
  EXPECT_EQ(manca,
            testo("scuola_libro.macchinetta_serve_ago", {{QStringLiteral("ago"), QStringLiteral("RL 7")}}));
  EXPECT_TRUE(manca.contains(QStringLiteral("RL 7")));
  QTest::mouseClick(p->findChild<QWidget*>(QStringLiteral("libro:macchinetta.ago.rl7")), Qt::LeftButton);
  const struct {
    int passi;
    std::int64_t durata;
    const char* chiave;
  } casi[] = {{20, 10'000'000, "scuola_libro.macchinetta_lenta"},
              {20, 100'000, "scuola_libro.macchinetta_veloce"},
              {5, 1'000'000, "scuola_libro.macchinetta_corto"}};
  for (const auto& caso : casi) {
    tira(*p, caso.passi, caso.durata);
    EXPECT_EQ(mostrata(*p), QStringLiteral("libro:macchinetta.manca ") + testo(QLatin1String(caso.chiave)));
  }
  p->stato().setVolt(9.5);
  p->stato().registra({AgoScuola::rl7, 9.5, 200, 1'000'000});
  EXPECT_EQ(mostrata(*p), QStringLiteral("libro:macchinetta.riuscita \u2714  ") +
                              testo("scuola_libro.macchinetta_riuscita"));
}

TEST_F(MacchinettaTest, AStoredHundredShowsTheMissionDoneUntilAStrokeIsDrawn) {
  banco.progressi->segnaVoto(QStringLiteral("3.5"), 0, 100);
  banco.progressi->segnaVoto(QStringLiteral("3.5"), 1, 60);
  auto p = pane({missione(AgoScuola::rl7, 5, 10, 1), missione(AgoScuola::rl7, 5, 10, 1)});
  EXPECT_EQ(p->stato().fatte(), std::set<int>{0}) << "60 is below the pass mark";
  EXPECT_EQ(mostrata(*p),
            QStringLiteral("libro:macchinetta.aiuto ") + testo("scuola_libro.macchinetta_gia_riuscita"));
  EXPECT_EQ(etichetta(*p, "libro:macchinetta.fatte")->text(),
            testo("scuola_libro.macchinetta_fatte", {{QStringLiteral("n"), QStringLiteral("1")},
                                                     {QStringLiteral("tot"), QStringLiteral("2")}}));
  const int notifiche = notificheProgressi;
  tira(*p, 20, 1'000'000);
  EXPECT_TRUE(p->stato().riuscita());
  EXPECT_EQ(notificheProgressi, notifiche) << "a mission done before stores nothing again";
}

TEST_F(MacchinettaTest, TheSliderStepsHalfVoltsWithinFiveToTen) {
  auto p = pane({missione(std::nullopt, 5, 10, 1)});
  auto* slider = p->findChild<QSlider*>(QStringLiteral("libro:macchinetta.volt"));
  auto* valore = etichetta(*p, "libro:macchinetta.volt_testo");
  ASSERT_TRUE(slider && valore);
  EXPECT_EQ(valore->text(), testo("scuola_libro.tratto_volt", {{QStringLiteral("v"), numeroScuola(7.5)}}));
  slider->setFocus();
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(p->stato().volt(), 10);
  QTest::keyClick(slider, Qt::Key_Right);
  EXPECT_EQ(p->stato().volt(), 10) << "the slider cannot leave 10";
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(p->stato().volt(), 9.5);
  QTest::keyClick(slider, Qt::Key_Home);
  EXPECT_EQ(p->stato().volt(), 5);
  p->stato().setVolt(8);
  EXPECT_EQ(slider->value(), 6) << "the slider follows the state";
  EXPECT_EQ(valore->text(), testo("scuola_libro.tratto_volt", {{QStringLiteral("v"), QStringLiteral("8")}}));
}

TEST_F(MacchinettaTest, AMouseStrokeOnTheSkinAndACancelledTouchThatLeavesNothing) {
  auto p = pane({missione(AgoScuola::rl7, 0, 99, 1)});
  _PelleMacchinetta* pelle = p->pelle();
  ASSERT_TRUE(pelle);
  QTest::mousePress(pelle, Qt::LeftButton, {}, QPoint(20, 40));
  for (int x = 30; x <= 300; x += 10) QTest::mouseMove(pelle, QPoint(x, 40), 5);
  EXPECT_TRUE(p->stato().vivo);
  QTest::mouseRelease(pelle, Qt::LeftButton, {}, QPoint(300, 40), 5);
  EXPECT_EQ(p->stato().livello->strokes.size(), 1u);
  EXPECT_TRUE(p->stato().riuscita()) << "one long mouse stroke with RL 7 completes the mission";
  EXPECT_EQ(banco.progressi->progresso(QStringLiteral("3.5")).votoDi(0), 100);

  static QPointingDevice* schermo = QTest::createTouchDevice();
  QTest::touchEvent(pelle, schermo).press(4, QPoint(30, 80));
  QTest::touchEvent(pelle, schermo).move(4, QPoint(200, 80));
  EXPECT_TRUE(p->stato().vivo);
  QTouchEvent annulla(QEvent::TouchCancel, schermo);
  QCoreApplication::sendEvent(pelle, &annulla);
  EXPECT_EQ(p->stato().vivo, nullptr);
  EXPECT_EQ(p->stato().livello->strokes.size(), 1u) << "a cancelled stroke is neither kept nor judged";
  QTest::touchEvent(pelle, schermo).release(4, QPoint(200, 80));
  EXPECT_EQ(p->stato().livello->strokes.size(), 1u);
}

TEST_F(MacchinettaTest, TheSkinPaintsTheLayerOnceAndOnlyTheLiveStrokeWhileAStrokeIsDrawn) {
  auto p = pane({missione(std::nullopt, 0, 99, 5)});
  _PelleMacchinetta* pelle = p->pelle();
  pelle->repaint();
  const int fondi = pelle->fondiDipinti();
  PointerEvent e{.pointer = -1, .position = {30, 30}, .timeStampUs = 0, .kind = PointerDeviceKind::mouse};
  p->_giu(e);
  for (int i = 1; i < 10; ++i) {
    e.position = {30.0 + 20 * i, 30};
    p->_muovi(e);
    pelle->repaint();
  }
  EXPECT_EQ(pelle->fondiDipinti(), fondi) << "the kept image serves every move";
  p->_su(e);
  pelle->repaint();
  EXPECT_EQ(pelle->fondiDipinti(), fondi + 1) << "a finished stroke paints the layer again";
}

TEST_F(MacchinettaTest, AFailedBrushLoadKeepsThePlainLineAndLogsIt) {
  QStringList righe;
  Logger::instance().setSink([&](const QString& riga) { righe << riga; });
  auto p = pane({missione(std::nullopt, 0, 99, 1)},
                PennelliMacchinetta{.predefiniti = [] { return subito(); },
                                    .macchina = [](TattooNeedlePreset preset) -> QCoro::Task<void> {
                                      if (preset == TattooNeedlePreset::rm9) throw std::runtime_error("tip");
                                      co_return;
                                    }});
  Logger::instance().setSink({});
  EXPECT_FALSE(p->pronti().value());
  EXPECT_EQ(righe.filter(QStringLiteral("[scuola] ")).size(), 1)
      << righe.join(QLatin1Char('\n')).toStdString();
  tira(*p, 20, 1'000'000);
  ASSERT_EQ(p->stato().livello->strokes.size(), 1u);
  const DrawStroke& linea = *p->stato().livello->strokes.front();
  EXPECT_DOUBLE_EQ(linea.width.valore(), 2.2);
  EXPECT_FALSE(linea.brushId.valore().has_value());
  EXPECT_EQ(linea.color.valore(), 0xFF0D1117u);
  EXPECT_TRUE(p->stato().livello->machineStrokes.empty()) << "no needle hits without the machine brush";

  QImage pelle(300, 120, QImage::Format_ARGB32_Premultiplied);
  {
    QPainterCanvas canvas(pelle);
    _PellePainter(p->statoCondiviso(), 0xFF2563EB).paint(canvas, QSizeF(300, 120));
  }
  EXPECT_LT(qGray(pelle.pixel(150, 60)), 120) << "the line is drawn dark on the skin";
  EXPECT_EQ(pelle.pixel(150, 100), colorePelle(0xFF2563EB));
}

TEST_F(MacchinettaTest, APaneClosedWhileItsBrushesLoadStopsAtTheNextStep) {
  auto promessa = std::make_shared<QPromise<void>>();
  promessa->start();
  int macchine = 0;
  auto p = pane(
      {missione(std::nullopt, 0, 99, 1)},
      PennelliMacchinetta{.predefiniti = [promessa]() -> QCoro::Task<void> { co_await promessa->future(); },
                          .macchina =
                              [&macchine](TattooNeedlePreset) {
                                ++macchine;
                                return subito();
                              }});
  EXPECT_FALSE(p->pronti().value());
  p.reset();
  promessa->finish();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(macchine, 0) << "nothing more is registered for a pane that is gone";
}

}  // namespace
}  // namespace orv::ui
