// The pages of the body, machine, technique, workflow and trade stages.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_corpo.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/lingua_di_prova.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

const ContenutoPagina& pagina(const char* chiave) {
  const ContenutoPagina* c = contenutoPagina(QLatin1String(chiave));
  EXPECT_TRUE(c) << chiave;
  static const ContenutoPagina vuota;
  return c ? *c : vuota;
}

TEST(CatalogoTappe, EveryPageOfTheBookHasItsRecordWithOneListOfExercises) {
  const std::map<QString, int> esercizi = {{"2.1", 6}, {"2.2", 4}, {"2.3", 4}, {"2.4", 4}, {"2.5", 4},
                                           {"2.6", 5}, {"2.7", 4}, {"2.8", 3}, {"3.1", 5}, {"3.2", 8},
                                           {"3.3", 8}, {"3.4", 8}, {"3.5", 3}, {"3.6", 3}, {"3.7", 5}};
  int pagine = 0;
  for (const TappaScuola& tappa : corsoScuola()) {
    for (const PaginaScuola& p : tappa.pagine) {
      ++pagine;
      const ContenutoPagina* c = contenutoPagina(p.chiave);
      ASSERT_TRUE(c) << p.chiave.toStdString();
      EXPECT_EQ(contenutoPagina(p.chiave), c) << "the same record at every lookup";
      const int liste = int(!c->ricalchi.empty()) + int(!c->domande.empty()) + int(!c->missioni.empty());
      EXPECT_EQ(liste, 1) << p.chiave.toStdString();
      const QString stem =
          QStringLiteral("scuola_libro.c") + QString(p.chiave).replace(QLatin1Char('.'), QLatin1Char('_'));
      EXPECT_EQ(c->paragrafi.front(), stem + QStringLiteral("_par1"));
      EXPECT_EQ(c->didascalia, stem + QStringLiteral("_tavola"));
      if (p.chiave.startsWith(QLatin1Char('1'))) continue;
      EXPECT_FALSE(c->libero) << p.chiave.toStdString();
      const int attesi = esercizi.contains(p.chiave)             ? esercizi.at(p.chiave)
                         : p.chiave.startsWith(QLatin1Char('4')) ? 3
                                                                 : 5;
      EXPECT_EQ(c->numeroEsercizi(), attesi) << p.chiave.toStdString();
    }
  }
  EXPECT_EQ(pagine, 47);
  for (const char* nessuna : {"1.13", "2.9", "7.1", "01.1", "", "3.8", "6.7"})
    EXPECT_FALSE(contenutoPagina(QLatin1String(nessuna))) << nessuna;
  EXPECT_NE(&pagina("2.8"), &pagina("5.2")) << "the two stencil pages are different records";
  EXPECT_EQ(pagina("2.1").tavola, TavolaScuola::corpoMappa);
  EXPECT_EQ(pagina("3.6").tavola, TavolaScuola::trattoMacchinetta);
  EXPECT_EQ(pagina("6.6").tavola, TavolaScuola::mestiereStudio);
}

TEST(CatalogoTappe, ChoiceQuestionsHaveTheirRightAnswersInPageOrder) {
  const std::map<const char*, std::vector<int>> giuste = {
      {"2.1", {0, 1, 2}},       {"2.5", {1, 1, 0, 2}},    {"2.6", {0, 1, 1}},       {"3.1", {1, 2, 0, 1, 2}},
      {"3.2", {0, 1, 2, 0}},    {"3.3", {0, 1, 0, 2}},    {"3.4", {1, 0, 2, 1}},    {"3.7", {1, 1, 0, 1, 2}},
      {"5.1", {1, 0, 2, 1, 2}}, {"5.2", {1, 2, 0, 1, 2}}, {"5.3", {1, 0, 2, 1, 2}}, {"5.4", {1, 0, 2, 1, 2}},
      {"5.5", {1, 2, 0, 1, 2}}, {"5.6", {1, 0, 2, 1, 2}}, {"6.1", {1, 0, 2, 1, 2}}, {"6.2", {1, 0, 1, 2, 0}},
      {"6.3", {2, 0, 1, 2, 1}}, {"6.4", {1, 1, 0, 2, 0}}, {"6.5", {2, 0, 1, 2, 2}}, {"6.6", {1, 0, 2, 1, 0}}};
  for (const auto& [chiave, attese] : giuste) {
    std::vector<int> trovate;
    int n = 0;
    for (const Domanda& d : pagina(chiave).domande) {
      if (d.posa || d.macchina) continue;
      const QString q = QStringLiteral("scuola_libro.c") +
                        QString(QLatin1String(chiave)).replace(QLatin1Char('.'), QLatin1Char('_')) +
                        QStringLiteral("_d") + QString::number(++n);
      EXPECT_EQ(d.testo, q);
      EXPECT_EQ(d.risposte, (std::vector<QString>{q + "_r1", q + "_r2", q + "_r3"}));
      EXPECT_EQ(d.perche, q + "_perche");
      trovate.push_back(d.giusta);
    }
    EXPECT_EQ(trovate, attese) << chiave;
  }
  EXPECT_EQ(pagina("6.3").domande[0].risposte[std::size_t(pagina("6.3").domande[0].giusta)],
            QStringLiteral("scuola_libro.c6_3_d1_r3"));
}

TEST(CatalogoTappe, BodyQuestionsFindZonesPlaceDesignsAndAskForTheAgeingClasses) {
  using Z = ZonaCorpo;
  const std::vector<Domanda>& mappa = pagina("2.1").domande;
  ASSERT_EQ(mappa.size(), 6u);
  EXPECT_EQ(mappa[0].testo, QStringLiteral("scuola_libro.trova_zona_consegna"));
  EXPECT_EQ(mappa[0].nome, QStringLiteral("scuola_libro.corpo_costato"));
  EXPECT_EQ(mappa[0].perche, QStringLiteral("scuola_libro.corpo_costato_nota"));
  EXPECT_EQ(mappa[0].posa->zone, std::vector<Z>{Z::costato});
  EXPECT_FALSE(mappa[0].posa->verso) << "the ribs in any direction";
  EXPECT_EQ(mappa[1].posa->zone, std::vector<Z>{Z::puntaGomito});
  EXPECT_EQ(mappa[2].posa->zone, std::vector<Z>{Z::polpaccio});
  EXPECT_EQ(mappa[5].giusta, 2);

  const auto tiene = [](const Domanda& d, Z z) {
    return std::ranges::find(d.posa->zone, z) != d.posa->zone.end();
  };
  const std::vector<Domanda>& invecchia = pagina("2.6").domande;
  EXPECT_EQ(invecchia[0].testo, QStringLiteral("scuola_libro.c2_6_p1"));
  EXPECT_TRUE(tiene(invecchia[0], Z::mano));
  EXPECT_FALSE(tiene(invecchia[0], Z::spalla));
  EXPECT_TRUE(tiene(invecchia[1], Z::spalla));
  EXPECT_FALSE(tiene(invecchia[1], Z::mano));
  EXPECT_EQ(invecchia[1].posa->zone.size(), 11u);

  struct Posa {
    const char* pagina;
    int n;
    std::vector<Z> zone;
    std::optional<VersoPosa> verso;
  };
  const std::vector<Posa> pose = {
      {"2.2", 0, {Z::avambraccioInterno, Z::avambraccioEsterno}, VersoPosa::lungo},
      {"2.2", 2, {Z::costato, Z::fianco}, VersoPosa::lungo},
      {"2.3", 0, {Z::avambraccioEsterno}, VersoPosa::versoIlCorpo},
      {"2.3", 1, {Z::braccioEsterno}, std::nullopt},
      {"2.3", 2, {Z::scapole, Z::colonna}, VersoPosa::testaInSu},
      {"2.4", 2, {Z::avambraccioInterno}, VersoPosa::lungo},
      {"2.4", 3, {Z::spalla}, std::nullopt},
      {"2.7", 3, {Z::pieGomito}, std::nullopt},
  };
  for (const Posa& p : pose) {
    const Domanda& d = pagina(p.pagina).domande[std::size_t(p.n)];
    const QString q = QStringLiteral("scuola_libro.c") +
                      QString(QLatin1String(p.pagina)).replace(QLatin1Char('.'), QLatin1Char('_')) +
                      QStringLiteral("_p") + QString::number(p.n + 1);
    EXPECT_EQ(d.testo, q);
    EXPECT_EQ(d.perche, q + "_perche");
    EXPECT_EQ(d.posa->zone, p.zone) << p.pagina << " " << p.n;
    EXPECT_EQ(d.posa->verso, p.verso) << p.pagina << " " << p.n;
  }
  const ContenutoPagina& stencil = pagina("2.8");
  ASSERT_EQ(stencil.ricalchi.size(), 3u);
  EXPECT_EQ(stencil.ricalchi[0].guide.size(), 2u);
  EXPECT_EQ(stencil.ricalchi[1].guide.size(), 1u);
  EXPECT_EQ(stencil.ricalchi[2].guide.size(), 4u);
  EXPECT_EQ(stencil.ricalchi[2].guide[2], (LineaGuida{{0.43, 0.27}, {0.5, 0.82}, {0.57, 0.27}}));
  EXPECT_NEAR(stencil.ricalchi[0].guide[0].back().x(), 0.12, 1e-9) << "the lower half ends on the left";
}

TEST(CatalogoTappe, MachinePagesAskForPartsByTheirPlaceInTheMachine) {
  const struct {
    const char* pagina;
    MacchinaScuola macchina;
    std::vector<int> pezzi;
  } casi[] = {{"3.2", MacchinaScuola::bobine, {0, 7, 2, 3}},
              {"3.3", MacchinaScuola::rotativa, {0, 4, 1, 2}},
              {"3.4", MacchinaScuola::penna, {0, 5, 6, 4}}};
  for (const auto& caso : casi) {
    const std::vector<Domanda>& domande = pagina(caso.pagina).domande;
    ASSERT_EQ(domande.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(domande[i].macchina, caso.macchina);
      EXPECT_EQ(domande[i].giusta, caso.pezzi[i]) << caso.pagina << " " << i;
      EXPECT_EQ(domande[i].nome, nomePezzoKey(caso.macchina, caso.pezzi[i]));
      EXPECT_EQ(domande[i].perche, servePezzoKey(caso.macchina, caso.pezzi[i]));
    }
    EXPECT_FALSE(domande[4].macchina);
  }
  EXPECT_EQ(pagina("3.2").domande[0].nome, QStringLiteral("scuola_libro.bobine_vite"));
  EXPECT_EQ(pagina("3.2").domande[0].perche, QStringLiteral("scuola_libro.bobine_vite_serve"));
}

TEST(CatalogoTappe, MissionsAskForTheirNeedleVoltsStrokesAndHandSpeed) {
  constexpr double ogni = 1'000'000'000;
  const struct {
    const char* pagina;
    int m;
    std::optional<AgoScuola> ago;
    double voltMin, voltMax;
    int tratti;
    double vMin, vMax;
  } casi[] = {
      {"3.5", 0, AgoScuola::rl7, 0, 99, 1, 0, ogni},     {"3.5", 1, AgoScuola::rm9, 0, 99, 1, 0, ogni},
      {"3.5", 2, AgoScuola::mg7, 0, 99, 1, 0, ogni},     {"3.6", 1, std::nullopt, 7.0, 8.0, 1, 0, ogni},
      {"4.1", 2, AgoScuola::rl7, 7.0, 8.0, 1, 0, 45},    {"4.2", 1, AgoScuola::rl7, 6.5, 7.5, 1, 0, 40},
      {"4.2", 2, AgoScuola::rl7, 8.5, 9.5, 1, 60, ogni}, {"4.3", 0, AgoScuola::mg7, 7.5, 8.5, 6, 0, ogni},
      {"4.4", 2, AgoScuola::rm9, 6.5, 7.5, 5, 70, ogni}, {"4.5", 2, AgoScuola::rm9, 6.0, 7.0, 6, 100, ogni},
      {"4.6", 1, AgoScuola::rs9, 6.5, 7.5, 6, 0, 60},    {"4.7", 2, AgoScuola::rm9, 5.5, 6.5, 8, 0, 40},
      {"4.8", 2, AgoScuola::rm9, 8.5, 9.5, 4, 0, 50},
  };
  for (const auto& c : casi) {
    const MissioneMacchinetta& m = pagina(c.pagina).missioni.at(std::size_t(c.m));
    EXPECT_EQ(m.testo, QStringLiteral("scuola_libro.c") +
                           QString(QLatin1String(c.pagina)).replace(QLatin1Char('.'), QLatin1Char('_')) +
                           QStringLiteral("_m") + QString::number(c.m + 1));
    EXPECT_EQ(m.ago, c.ago) << c.pagina << " m" << c.m + 1;
    EXPECT_EQ(m.voltMin, c.voltMin) << c.pagina << " m" << c.m + 1;
    EXPECT_EQ(m.voltMax, c.voltMax) << c.pagina << " m" << c.m + 1;
    EXPECT_EQ(m.tratti, c.tratti) << c.pagina << " m" << c.m + 1;
    EXPECT_EQ(m.velocitaMin, c.vMin) << c.pagina << " m" << c.m + 1;
    EXPECT_EQ(m.velocitaMax, c.vMax) << c.pagina << " m" << c.m + 1;
  }
  for (const char* p : {"4.2", "4.6"}) {
    const AgoScuola ago = pagina(p).missioni[0].ago.value();
    for (const MissioneMacchinetta& m : pagina(p).missioni) EXPECT_EQ(m.ago, ago) << p;
  }
}

TEST(CatalogoTappe, EveryTextOfEveryPageAndOfTheQuestionPaneIsWrittenInItalianAndEnglish) {
  std::set<QString> chiavi;
  for (const TappaScuola& tappa : corsoScuola()) {
    for (const PaginaScuola& p : tappa.pagine) {
      chiavi.insert(p.titolo);
      chiavi.insert(p.cosa);
      const ContenutoPagina* c = contenutoPagina(p.chiave);
      ASSERT_TRUE(c);
      chiavi.insert(c->paragrafi.begin(), c->paragrafi.end());
      chiavi.insert(c->didascalia);
      for (const EsercizioRicalco& e : c->ricalchi) chiavi.insert(e.testo);
      if (c->libero) chiavi.insert(*c->libero);
      for (const Domanda& d : c->domande) {
        chiavi.insert(d.testo);
        chiavi.insert(d.perche);
        chiavi.insert(d.risposte.begin(), d.risposte.end());
        if (d.nome) chiavi.insert(*d.nome);
      }
      for (const MissioneMacchinetta& m : c->missioni) chiavi.insert(m.testo);
    }
  }
  for (const char* k :
       {"domanda_titolo", "domanda_prima", "domanda_dopo", "domanda_fatte", "domanda_sbagliata",
        "domanda_aiuto", "domanda_giusta", "trova_consegna", "trova_zona_consegna", "trova_sbagliato",
        "trova_aiuto", "posa_aiuto", "posa_aiuto_tocco", "posa_verso_lungo", "posa_verso_centro",
        "posa_verso_su", "posa_zona_sbagliata", "posa_manca_verso"})
    chiavi.insert(QStringLiteral("scuola_libro.") + QLatin1String(k));
  EXPECT_GT(chiavi.size(), 900u);
  for (const char* lingua : {"it", "en"}) {
    const std::optional<Json> json = tabellaNeiSorgenti(lingua);
    ASSERT_TRUE(json) << lingua;
    const S tabella(QLatin1String(lingua), *json, {});
    for (const QString& chiave : chiavi)
      EXPECT_NE(tabella.t(chiave), chiave) << lingua << " " << chiave.toStdString();
    for (const char* k :
         {"scuola_libro.trova_consegna", "scuola_libro.trova_zona_consegna", "scuola_libro.trova_sbagliato"})
      EXPECT_TRUE(tabella.t(QLatin1String(k)).contains(QStringLiteral("{pezzo}"))) << lingua << " " << k;
    EXPECT_FALSE(
        tabella
            .t(QStringLiteral("scuola_libro.domanda_fatte"),
               {{QStringLiteral("n"), QStringLiteral("2")}, {QStringLiteral("tot"), QStringLiteral("5")}})
            .contains(QLatin1Char('{')))
        << lingua;
  }
}

}  // namespace
}  // namespace orv::ui
