#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_percorso.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <map>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

namespace orv::ui {
namespace {

// Every page has content, as the finished course will.
const ContenutoPagina* ogniPagina(const QString&) {
  static const ContenutoPagina contenuto{.paragrafi = {}, .didascalia = {}, .ricalchi = {{}}};
  return &contenuto;
}

struct Voti {
  std::map<QString, ProgressoPagina> pagine;
  std::set<QString> fatte;

  Voti& con(const QString& chiave, std::vector<int> voti, std::optional<int> coach = std::nullopt) {
    ProgressoPagina p;
    for (std::size_t i = 0; i < voti.size(); ++i) p.voti.emplace_back(int(i), voti[i]);
    p.votoCoach = coach;
    if (coach) p.coach = QStringLiteral("ok");
    pagine[chiave] = p;
    return *this;
  }
  PercorsoScuola percorso() const {
    static const ProgressoPagina vuoto;
    return calcolaPercorso(
        corsoScuola(), [this](const PaginaScuola& p) { return fatte.contains(p.chiave); },
        [this](const QString& chiave) -> const ProgressoPagina& {
          const auto trovato = pagine.find(chiave);
          return trovato == pagine.end() ? vuoto : trovato->second;
        },
        ogniPagina);
  }
};

TEST(Percorso, APagesVoteIsTheMeanOfItsVotesAndItsCoachsHalvesUp) {
  EXPECT_FALSE(votoPagina({}));
  EXPECT_EQ(votoPagina({.voti = {{0, 80}, {1, 90}}, .coach = QStringLiteral("x"), .votoCoach = 70}), 80);
  EXPECT_EQ(votoPagina({.voti = {{0, 84}, {1, 85}}}), 85) << "84.5 rounds up";
  EXPECT_EQ(votoPagina({.voti = {}, .coach = {}, .votoCoach = 33}), 33);
}

TEST(Percorso, WithoutVotesEveryPageIsToDoFromTheFirst) {
  const PercorsoScuola p = Voti{}.percorso();
  EXPECT_EQ(p.fatte, 0);
  EXPECT_EQ(p.disponibili, 47);
  ASSERT_TRUE(p.adesso);
  EXPECT_EQ(p.adesso->chiave, QStringLiteral("1.1"));
  EXPECT_FALSE(p.rifai);
  EXPECT_FALSE(p.forte);
  const PercorsoScuola delCorso = calcolaPercorso(
      corsoScuola(), [](const PaginaScuola&) { return false; },
      [](const QString&) -> const ProgressoPagina& {
        static const ProgressoPagina vuoto;
        return vuoto;
      });
  EXPECT_EQ(delCorso.disponibili, 47) << "every page of the book has its lesson";
  ASSERT_TRUE(delCorso.adesso);
  EXPECT_EQ(delCorso.adesso->chiave, QStringLiteral("1.1"));
}

TEST(Percorso, TheWeakestPageUnder85IsToRedoTheFirstOfEqualOnes) {
  Voti voti;
  voti.con(QStringLiteral("1.2"), {60}).con(QStringLiteral("1.4"), {60}).con(QStringLiteral("1.5"), {85});
  voti.fatte = {QStringLiteral("1.1")};
  const PercorsoScuola p = voti.percorso();
  ASSERT_TRUE(p.rifai);
  EXPECT_EQ(p.rifai->pagina.chiave, QStringLiteral("1.2"));
  EXPECT_EQ(p.rifai->voto, 60);
  EXPECT_EQ(p.fatte, 1);
  EXPECT_EQ(p.adesso->chiave, QStringLiteral("1.2"));
  EXPECT_FALSE(Voti{}.con(QStringLiteral("1.5"), {85}).percorso().rifai) << "85 is never to redo";
  EXPECT_EQ(Voti{}.con(QStringLiteral("1.5"), {84}).percorso().rifai->voto, 84);
}

TEST(Percorso, TheStrongStageNeedsTwoVotedPagesAndAPoolMeanOf85) {
  const PercorsoScuola due =
      Voti{}.con(QStringLiteral("2.1"), {100, 100}).con(QStringLiteral("2.3"), {70}).percorso();
  ASSERT_TRUE(due.forte);
  EXPECT_EQ(due.forte->numero, 2);
  EXPECT_EQ(due.forte->voto, 90) << "the mean of 100, 100, 70, not of the page votes";
  EXPECT_EQ(due.forte->tappa.id, QStringLiteral("corpo"));
  EXPECT_FALSE(Voti{}.con(QStringLiteral("1.1"), {100}).percorso().forte) << "one voted page is not enough";
  const PercorsoScuola pari = Voti{}
                                  .con(QStringLiteral("1.1"), {90})
                                  .con(QStringLiteral("1.2"), {90})
                                  .con(QStringLiteral("3.1"), {90})
                                  .con(QStringLiteral("3.2"), {90})
                                  .percorso();
  EXPECT_EQ(pari.forte->numero, 1) << "on equal stage votes the first stays";
  EXPECT_EQ(Voti{}.con(QStringLiteral("1.1"), {84}).con(QStringLiteral("1.2"), {85}).percorso().forte->voto,
            85);
}

TEST(Percorso, AllDoneLeavesNothingToDoNow) {
  Voti voti;
  for (const TappaScuola& tappa : corsoScuola()) {
    for (const PaginaScuola& pagina : tappa.pagine) voti.fatte.insert(pagina.chiave);
  }
  const PercorsoScuola p = voti.percorso();
  EXPECT_EQ(p.fatte, 47);
  EXPECT_FALSE(p.adesso);
}

TEST(SchedaPercorso, TheAllDoneRowOpensTheNotebookOnlyWhenThereWasSomethingToDo) {
  int quaderni = 0;
  std::vector<QString> andate;
  const auto scheda = [&](const PercorsoScuola& p) {
    return std::make_unique<SchedaPercorso>(
        p, 0xFF2563EB, [&](const PaginaScuola& pagina) { andate.push_back(pagina.chiave); },
        [&] { ++quaderni; });
  };
  PercorsoScuola finito{.fatte = 47, .disponibili = 47, .adesso = {}, .rifai = {}, .forte = {}};
  auto tutto = scheda(finito);
  auto* riga = tutto->findChild<QPushButton*>(QStringLiteral("libro:percorso.tutto"));
  ASSERT_TRUE(riga);
  QTest::mouseClick(riga, Qt::LeftButton);
  EXPECT_EQ(quaderni, 1);
  auto vuoto = scheda(PercorsoScuola{});
  EXPECT_FALSE(vuoto->findChild<QWidget*>(QStringLiteral("libro:percorso.tutto")))
      << "with no lesson written nothing is finished";
  EXPECT_FALSE(vuoto->findChild<QWidget*>(QStringLiteral("libro:percorso.adesso")));
  PercorsoScuola inCorso = Voti{}.con(QStringLiteral("1.2"), {60}).percorso();
  auto corso = scheda(inCorso);
  QTest::mouseClick(corso->findChild<QPushButton*>(QStringLiteral("libro:percorso.adesso")), Qt::LeftButton);
  QTest::mouseClick(corso->findChild<QPushButton*>(QStringLiteral("libro:percorso.rifai")), Qt::LeftButton);
  EXPECT_EQ(andate, (std::vector<QString>{QStringLiteral("1.1"), QStringLiteral("1.2")}));
}

}  // namespace
}  // namespace orv::ui
