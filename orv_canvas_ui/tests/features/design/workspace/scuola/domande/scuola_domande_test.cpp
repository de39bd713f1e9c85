#include "orv_canvas_ui/src/features/design/workspace/scuola/domande/scuola_domande.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_vista.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/banco_progressi.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/tela_della_posa.h"

namespace orv::ui {
namespace {

QString testoDomanda(const QString& chiave, const StringParams& valori = {}) {
  return S::current()->t(chiave, valori);
}

Domanda scelta(int giusta) {
  return {.testo = QStringLiteral("scuola_libro.c2_1_d1"),
          .risposte = {QStringLiteral("scuola_libro.c2_1_d1_r1"), QStringLiteral("scuola_libro.c2_1_d1_r2"),
                       QStringLiteral("scuola_libro.c2_1_d1_r3")},
          .giusta = giusta,
          .perche = QStringLiteral("scuola_libro.c2_1_d1_perche")};
}

struct DomandeTest : ::testing::Test {
  std::unique_ptr<ScuolaDomande> pane(std::vector<Domanda> domande) {
    auto p = std::make_unique<ScuolaDomande>(ScuolaDomande::Ingressi{.domande = std::move(domande),
                                                                     .colore = 0xFF2563EB,
                                                                     .pagina = QStringLiteral("2.1"),
                                                                     .progressi = banco.progressi.get()});
    p->resize(520, 720);
    p->show();
    QCoreApplication::processEvents();
    return p;
  }
  template <typename W = QWidget>
  static W* figlio(QWidget& w, const QString& nome) {
    QCoreApplication::processEvents();
    for (W* c : w.findChildren<W*>(nome)) {
      if (c->isVisibleTo(&w)) return c;
    }
    return nullptr;
  }
  static void tocca(QWidget& w, const QString& nome) {
    QWidget* c = figlio(w, nome);
    ASSERT_TRUE(c) << nome.toStdString();
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QCoreApplication::processEvents();
  }
  std::optional<int> voto(int indice) const {
    return banco.progressi->progresso(QStringLiteral("2.1")).votoDi(indice);
  }
  BancoProgressi banco;
};

TEST(StatoDomande, AQuestionsVoteFallsThirtyAWrongTryDownToTen) {
  const int attesi[] = {100, 70, 40, 10, 10, 10};
  for (int e = 0; e < 6; ++e) EXPECT_EQ(votoDomanda(e), attesi[e]) << e;
  StatoDomande stato;
  int avvisi = 0;
  ListenerSubscription ascolto(stato, [&avvisi] { ++avvisi; });
  EXPECT_FALSE(stato.scegli(0, 2));
  EXPECT_FALSE(stato.scegli(1, 2));
  EXPECT_EQ(stato.sceltaDi(0), 1) << "only the last answer is marked";
  EXPECT_EQ(stato.scegli(2, 2), 40);
  EXPECT_EQ(avvisi, 3);
  EXPECT_FALSE(stato.scegli(2, 2)) << "a solved question takes no more answers";
  EXPECT_FALSE(stato.scegli(0, 2));
  EXPECT_EQ(stato.sceltaDi(0), 2);
  EXPECT_EQ(avvisi, 3);
  stato.vai(1);
  EXPECT_EQ(stato.scegli(0, 0), 100);
  stato.vai(0);
  EXPECT_TRUE(stato.risolta(0)) << "going back keeps what was solved";
  EXPECT_EQ(stato.erroriDi(0), 2);
}

TEST_F(DomandeTest, AChoiceIsScoredByItsTriesAndASolvedQuestionSendsNothingMore) {
  auto p = pane({scelta(2), scelta(0)});
  EXPECT_EQ(
      figlio<QLabel>(*p, QStringLiteral("libro:domanda.titolo"))->text(),
      testoDomanda(QStringLiteral("scuola_libro.domanda_titolo"),
                   {{QStringLiteral("n"), QStringLiteral("1")}, {QStringLiteral("tot"), QStringLiteral("2")}})
          .toUpper());
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:domanda.aiuto")));
  tocca(*p, QStringLiteral("libro:domanda.risposta.0"));
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:domanda.sbagliata")));
  EXPECT_EQ(p->stato().sceltaDi(0), 0);
  tocca(*p, QStringLiteral("libro:domanda.risposta.1"));
  EXPECT_EQ(p->stato().sceltaDi(0), 1) << "the wrong mark moves to the last answer";
  EXPECT_FALSE(voto(0));
  tocca(*p, QStringLiteral("libro:domanda.risposta.2"));
  EXPECT_EQ(voto(0), 40);
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:domanda.spiegazione")));
  EXPECT_TRUE(figlio<QLabel>(*p, QStringLiteral("libro:domanda.titolo"))
                  ->text()
                  .endsWith(testoDomanda(QStringLiteral("scuola_libro.ricalco_meglio"),
                                         {{QStringLiteral("v"), QStringLiteral("40")}})
                                .toUpper()));
  // A solved question takes no tap: the right answer again sends no second vote.
  banco.progressi->segnaVoto(QStringLiteral("2.1"), 0, 30);
  tocca(*p, QStringLiteral("libro:domanda.risposta.2"));
  tocca(*p, QStringLiteral("libro:domanda.risposta.0"));
  EXPECT_EQ(voto(0), 40);
  EXPECT_EQ(p->stato().erroriDi(0), 2);
  EXPECT_EQ(figlio<QLabel>(*p, QStringLiteral("libro:domanda.fatte"))->text(),
            testoDomanda(
                QStringLiteral("scuola_libro.domanda_fatte"),
                {{QStringLiteral("n"), QStringLiteral("1")}, {QStringLiteral("tot"), QStringLiteral("2")}}));
  // The next question, first try: 100; a stored better vote stays.
  tocca(*p, QStringLiteral("libro:domanda.dopo"));
  EXPECT_EQ(p->stato().indice(), 1);
  EXPECT_FALSE(figlio<QToolButton>(*p, QStringLiteral("libro:domanda.dopo"))->isEnabled());
  EXPECT_TRUE(figlio<QToolButton>(*p, QStringLiteral("libro:domanda.prima"))->isEnabled());
  tocca(*p, QStringLiteral("libro:domanda.risposta.0"));
  EXPECT_EQ(voto(1), 100);
}

TEST_F(DomandeTest, AStoredBetterVoteStaysAndOneQuestionDisablesBothButtons) {
  banco.progressi->segnaVoto(QStringLiteral("2.1"), 0, 100);
  auto p = pane({scelta(1)});
  EXPECT_FALSE(figlio<QToolButton>(*p, QStringLiteral("libro:domanda.prima"))->isEnabled());
  EXPECT_FALSE(figlio<QToolButton>(*p, QStringLiteral("libro:domanda.dopo"))->isEnabled());
  tocca(*p, QStringLiteral("libro:domanda.risposta.0"));
  tocca(*p, QStringLiteral("libro:domanda.risposta.1"));
  EXPECT_EQ(voto(0), 100) << "an earlier visit's better vote is kept";
  EXPECT_TRUE(p->stato().risolta(0));
}

TEST_F(DomandeTest, ABodyQuestionCountsAWrongPlacementAsAWrongTry) {
  Domanda zona = Domanda::trovaZona(ZonaCorpo::braccioEsterno);
  auto p = pane({zona});
  QString testo = testoDomanda(QStringLiteral("scuola_libro.trova_zona_consegna"));
  testo.replace(QStringLiteral("{pezzo}"), testoDomanda(QStringLiteral("scuola_libro.corpo_braccioEsterno")));
  auto* domanda = figlio<TestoSenzaParoleSpezzate>(*p, QStringLiteral("libro:domanda.testo"));
  ASSERT_TRUE(domanda);
  EXPECT_EQ(domanda->misura().testo, testo);
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:domanda.scorre")));
  const auto clic = [&](ZonaCorpo zona) {
    QWidget* tela = figlio(*p, QStringLiteral("libro:posa.tocco"));
    ASSERT_TRUE(tela);
    const auto punto = sullaTela(tela, VistaCorpo::davanti, zona);
    ASSERT_TRUE(punto);
    QTest::mouseClick(tela, Qt::LeftButton, {}, *punto);
    QCoreApplication::processEvents();
  };
  ASSERT_TRUE(figlio(*p, QStringLiteral("libro:posa.0")));
  clic(ZonaCorpo::braccioInterno);
  EXPECT_EQ(p->stato().sceltaDi(0), 1) << "a wrong placement is the answer after the right one";
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:posa.sbagliata"))) << "the area keeps showing its placement";
  clic(ZonaCorpo::petto);
  EXPECT_FALSE(voto(0));
  clic(ZonaCorpo::braccioEsterno);
  EXPECT_EQ(voto(0), 40);
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:domanda.spiegazione")));
}

TEST_F(DomandeTest, AWrongPartNamesItselfUntilTheRightOneIsFound) {
  auto p = pane({Domanda::trova(MacchinaScuola::bobine, int(PezzoBobine::bobine))});
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:trova.0")));
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:domanda.aiuto")));
  const auto suPezzo = [&](PezzoBobine pezzo) {
    auto* area = figlio<TrovaPezzoArea>(*p, {});
    ASSERT_TRUE(area);
    QWidget* carta = area->tocco();
    for (int y = 0; y < carta->height(); y += 2) {
      for (int x = 0; x < carta->width(); x += 2) {
        if (TrovaPezzoArea::_pezzoDelTocco(MacchinaScuola::bobine, QPointF(x, y), QSizeF(carta->size())) ==
            int(pezzo)) {
          QTest::mouseClick(carta, Qt::LeftButton, {}, QPoint(x, y));
          QCoreApplication::processEvents();
          return;
        }
      }
    }
    FAIL() << "no place of the part on the card";
  };
  suPezzo(PezzoBobine::mollaDietro);
  auto* sbagliato = figlio<QLabel>(*p, QStringLiteral("libro:domanda.sbagliata"));
  ASSERT_TRUE(sbagliato);
  EXPECT_EQ(sbagliato->text(),
            testoDomanda(QStringLiteral("scuola_libro.trova_sbagliato"),
                         {{QStringLiteral("pezzo"),
                           testoDomanda(QStringLiteral("scuola_libro.bobine_molla_dietro"))}}));
  suPezzo(PezzoBobine::bobine);
  EXPECT_EQ(voto(0), 70);
  EXPECT_TRUE(figlio(*p, QStringLiteral("libro:domanda.spiegazione")));
}

}  // namespace
}  // namespace orv::ui
