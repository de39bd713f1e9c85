#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_pagina_vera.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_tavola_pagina.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"

namespace orv::ui {
namespace {

// Keys without a text read as themselves, so the texts below are what the pane is given.
ContenutoPagina ricalcoDi(std::vector<QString> paragrafi) {
  return {.paragrafi = std::move(paragrafi),
          .tavola = TavolaScuola::luce,
          .didascalia = QStringLiteral("la didascalia <b>della</b> tavola"),
          .ricalchi = {{}}};
}

TEST(ScuolaPaginaVera, From820ThePanesShareTheWidthFiveToFourAndBelowTwoTabsChooseOne) {
  const ContenutoPagina contenuto = ricalcoDi({QStringLiteral("uno")});
  ScuolaPaginaVera pagina({.contenuto = &contenuto, .colore = 0xFF2563EB, .chiave = QStringLiteral("1.1")});
  pagina.resize(820, 600);
  pagina.show();
  QCoreApplication::processEvents();
  auto* leggi = pagina.findChild<QPushButton*>(QStringLiteral("libro:scheda_leggi"));
  auto* prova = pagina.findChild<QPushButton*>(QStringLiteral("libro:scheda_prova"));
  ASSERT_TRUE(leggi && prova);
  EXPECT_FALSE(leggi->isVisible());
  EXPECT_FALSE(prova->isVisible());
  const QRect letta = pagina.lettura()->geometry();
  const QRect esercizio = pagina.esercizio()->geometry();
  EXPECT_EQ(letta.left(), 0);
  EXPECT_EQ(esercizio.left() - letta.right() - 1, 18) << "the gap";
  EXPECT_EQ(esercizio.right(), 819);
  EXPECT_NEAR(double(letta.width()) / esercizio.width(), 5.0 / 4.0, 0.01);
  EXPECT_EQ(letta.height(), 600);
  EXPECT_TRUE(pagina.lettura()->isVisible());
  EXPECT_TRUE(pagina.esercizio()->isVisible());

  pagina.resize(819, 600);
  QCoreApplication::processEvents();
  ASSERT_TRUE(pagina.aSchede());
  EXPECT_TRUE(leggi->isVisible());
  EXPECT_TRUE(prova->isVisible());
  EXPECT_TRUE(leggi->isChecked()) << "the reading tab comes selected";
  EXPECT_TRUE(pagina.lettura()->isVisible());
  EXPECT_FALSE(pagina.esercizio()->isVisible());
  EXPECT_EQ(pagina.lettura()->width(), 819);
  EXPECT_GT(pagina.lettura()->y(), leggi->geometry().bottom()) << "the tabs sit above the panes";

  QTest::mouseClick(prova, Qt::LeftButton);
  EXPECT_EQ(pagina.scheda(), 1);
  EXPECT_FALSE(pagina.lettura()->isVisible());
  EXPECT_TRUE(pagina.esercizio()->isVisible());
  EXPECT_FALSE(leggi->isChecked());
  QTest::mouseClick(prova, Qt::LeftButton);
  EXPECT_TRUE(prova->isChecked()) << "the shown tab stays shown when clicked again";

  QWidget* stesso = pagina.esercizio();
  pagina.resize(1000, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(pagina.esercizio(), stesso) << "a resize keeps the exercise and what the learner did in it";
  EXPECT_TRUE(pagina.lettura()->isVisible());
  EXPECT_TRUE(pagina.esercizio()->isVisible());
}

TEST(ScuolaPaginaVera, TheExercisePaneIsTracingThenMissionsThenQuestions) {
  const struct {
    ContenutoPagina contenuto;
    const char* pane;
  } casi[] = {
      {{.ricalchi = {{}}, .domande = {{}}, .missioni = {{}}}, "libro:ricalco"},
      {{.domande = {{}}, .missioni = {{}}}, "libro:macchinetta"},
      {{.domande = {{.risposte = {QStringLiteral("a")}}}}, "libro:domande"},
  };
  for (const auto& caso : casi) {
    const ScuolaPaginaVera pagina({.contenuto = &caso.contenuto, .chiave = QStringLiteral("2.2")});
    EXPECT_EQ(pagina.esercizio()->objectName(), QLatin1String(caso.pane));
    EXPECT_EQ(pagina.objectName(), QStringLiteral("libro:pagina_vera.2.2"));
  }
}

TEST(Lettura, ParagraphsInOrderWithTheirBoldThenThePlateAndItsCaptionAsPlainText) {
  const ContenutoPagina contenuto =
      ricalcoDi({QStringLiteral("primo **forte** poi"), QStringLiteral("secondo <i>non</i> markup")});
  const _Lettura lettura(contenuto, 0xFF2563EB, immaginiPaginaScuola(QStringLiteral("1.1")));
  EXPECT_EQ(lettura.objectName(), QStringLiteral("libro:lettura"));
  ASSERT_EQ(lettura.paragrafi().size(), 2u);
  const QString primo = lettura.paragrafi()[0]->text();
  EXPECT_TRUE(primo.contains(QStringLiteral("primo <span style=\"font-weight:800\">forte</span> poi")))
      << primo.toStdString();
  EXPECT_FALSE(primo.contains(QStringLiteral("**")));
  const QString secondo = lettura.paragrafi()[1]->text();
  EXPECT_TRUE(secondo.contains(QStringLiteral("&lt;i&gt;non&lt;/i&gt;"))) << "a text is never markup";
  ASSERT_TRUE(lettura.tavola());
  EXPECT_EQ(lettura.tavola()->tavola(), TavolaScuola::luce);
  EXPECT_EQ(lettura.didascalia()->textFormat(), Qt::PlainText);
  EXPECT_EQ(lettura.didascalia()->text(), QStringLiteral("la didascalia <b>della</b> tavola"));
  EXPECT_EQ(lettura.immagini().front(), QStringLiteral("cop-1"));
}

}  // namespace
}  // namespace orv::ui
