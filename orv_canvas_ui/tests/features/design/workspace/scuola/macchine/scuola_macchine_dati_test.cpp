#include "orv_canvas_ui/src/features/design/workspace/scuola/macchine/scuola_macchine_dati.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/lingua_di_prova.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

namespace orv::ui {
namespace {

using M = MacchinaScuola;

int pos(PezzoBobine p) {
  return static_cast<int>(p);
}

TEST(MacchineScuola, PartsComeInTheirOrderWithTheirKeysAndAnchorFirst) {
  EXPECT_EQ(pezziDi(M::bobine).size(), 12u);
  EXPECT_EQ(pezziDi(M::rotativa).size(), 9u);
  EXPECT_EQ(pezziDi(M::penna).size(), 9u);
  EXPECT_EQ(nomePezzoKey(M::bobine, pos(PezzoBobine::viteContatto)),
            QStringLiteral("scuola_libro.bobine_vite"));
  EXPECT_EQ(servePezzoKey(M::bobine, pos(PezzoBobine::viteContatto)),
            QStringLiteral("scuola_libro.bobine_vite_serve"));
  EXPECT_EQ(nomePezzoKey(M::rotativa, static_cast<int>(PezzoRotativa::vite)),
            QStringLiteral("scuola_libro.rotativa_vite"));
  EXPECT_EQ(nomePezzoKey(M::rotativa, static_cast<int>(PezzoRotativa::barraAgo)),
            QStringLiteral("scuola_libro.rotativa_barra"));
  EXPECT_EQ(zonePezzo(M::bobine, pos(PezzoBobine::telaio)).size(), 3u);
  EXPECT_EQ(zonePezzo(M::penna, static_cast<int>(PezzoPenna::cartuccia)).front(),
            QRectF(QPointF(0.405, 0.375), QPointF(0.455, 0.505)));
  EXPECT_EQ(testoMacchina(M::penna), QStringLiteral("MacchinaScuola.penna"));
}

TEST(MacchineScuola, ATapPicksTheLegendRowElseTheFirstPartUnderIt) {
  const struct {
    M macchina;
    QPointF punto;
    std::optional<int> pezzo;
  } casi[] = {
      {M::bobine, {0.7, 0.051}, 0},
      {M::bobine, {0.75, 0.949}, 11},
      {M::bobine, {0.75, 0.96}, std::nullopt},
      {M::bobine, {0.6999, 0.051}, std::nullopt},
      {M::rotativa, {0.8, 0.17}, 0},
      {M::rotativa, {0.8, 0.84}, std::nullopt},
      {M::penna, {0.8, 0.17}, 0},
      {M::bobine, {0.52, 0.6}, pos(PezzoBobine::telaio)},
      {M::bobine, {0.3, 0.21}, pos(PezzoBobine::mollaDavanti)},
      {M::bobine, {0.2999, 0.21}, pos(PezzoBobine::mollaDietro)},
      {M::bobine, {0.22, 0.15}, pos(PezzoBobine::mollaDietro)},
      // The front spring's right edge is out; the frame's post behind it takes the tap.
      {M::bobine, {0.53, 0.21}, pos(PezzoBobine::telaio)},
      {M::penna, {0.5, 0.44}, static_cast<int>(PezzoPenna::ago)},
      {M::rotativa, {0.52, 0.4}, static_cast<int>(PezzoRotativa::biella)},
  };
  for (const auto& caso : casi)
    EXPECT_EQ(pezzoDaTocco(caso.macchina, caso.punto), caso.pezzo)
        << testoMacchina(caso.macchina).toStdString() << " " << caso.punto.x() << "," << caso.punto.y();
  EXPECT_EQ(rigaLegenda(M::bobine, {0.75, 0.96}), std::nullopt);
  EXPECT_EQ(pezzoSulDisegno(M::bobine, {0.75, 0.1}), std::nullopt) << "the drawing never reaches the legend";
}

TEST(MacchineScuola, OneStrikeCycleMovesTheNeedleAndNamesItsMoments) {
  EXPECT_DOUBLE_EQ(discesaEccentrico(0), 0);
  EXPECT_DOUBLE_EQ(discesaEccentrico(0.5), 1);
  EXPECT_NEAR(discesaEccentrico(1.25), discesaEccentrico(0.25), 1e-12);
  EXPECT_DOUBLE_EQ(discesaBobine(0.5), 1);
  EXPECT_DOUBLE_EQ(discesaBobine(1.25), discesaBobine(0.25));
  EXPECT_TRUE(contattoChiuso(0.19));
  EXPECT_FALSE(contattoChiuso(0.2));
  EXPECT_FALSE(contattoChiuso(0.8));
  EXPECT_TRUE(contattoChiuso(0.801));
  const struct {
    double fase;
    MomentoBobine momento;
  } momenti[] = {{0, MomentoBobine::tirano},
                 {0.3, MomentoBobine::aperto},
                 {0.5, MomentoBobine::risale},
                 {0.9, MomentoBobine::richiude},
                 {-0.1, MomentoBobine::richiude}};
  for (const auto& caso : momenti) EXPECT_EQ(momentoBobine(caso.fase), caso.momento) << caso.fase;
  EXPECT_EQ(momentoKey(M::bobine, 0.3), QStringLiteral("scuola_libro.bobine_m_aperto"));
  EXPECT_EQ(momentoKey(M::rotativa, 0.3), QStringLiteral("scuola_libro.rotativa_m_giu"));
  EXPECT_EQ(momentoKey(M::penna, 0.2), QStringLiteral("scuola_libro.penna_m_su"));
}

TEST(MacchineScuola, AFindThePartQuestionAnswersWithThePartsPosition) {
  const Domanda domanda = Domanda::trova(M::rotativa, static_cast<int>(PezzoRotativa::vite));
  EXPECT_EQ(domanda.testo, QStringLiteral("scuola_libro.trova_consegna"));
  EXPECT_TRUE(domanda.risposte.empty());
  EXPECT_EQ(domanda.giusta, 5);
  EXPECT_EQ(domanda.perche, QStringLiteral("scuola_libro.rotativa_vite_serve"));
  EXPECT_EQ(domanda.macchina, M::rotativa);
  EXPECT_EQ(domanda.nome, QStringLiteral("scuola_libro.rotativa_vite"));
  EXPECT_FALSE(domanda.posa) << "a machine question places nothing on the body";
}

TEST(MacchineScuola, AFindTheZoneQuestionIsRightOnThatZoneAloneInAnyDirection) {
  const Domanda domanda = Domanda::trovaZona(ZonaCorpo::piede);
  EXPECT_EQ(domanda.testo, QStringLiteral("scuola_libro.trova_zona_consegna"));
  EXPECT_EQ(domanda.nome, QStringLiteral("scuola_libro.corpo_piede"));
  EXPECT_EQ(domanda.perche, QStringLiteral("scuola_libro.corpo_piede_nota"));
  EXPECT_EQ(domanda.giusta, 0);
  EXPECT_FALSE(domanda.macchina);
  ASSERT_TRUE(domanda.posa);
  EXPECT_EQ(domanda.posa->zone, std::vector<ZonaCorpo>{ZonaCorpo::piede});
  EXPECT_FALSE(domanda.posa->verso);
  EXPECT_EQ(Domanda::trovaZona(ZonaCorpo::avambraccioEsterno).perche,
            QStringLiteral("scuola_libro.corpo_avambraccioEsterno_nota"));
}

TEST(MacchineScuola, EveryPartAndMomentHasItsWordsInItalianAndEnglish) {
  for (const char* lingua : {"it", "en"}) {
    const std::optional<Json> json = tabellaNeiSorgenti(lingua);
    ASSERT_TRUE(json) << lingua;
    const S tabella(QLatin1String(lingua), *json, {});
    std::vector<QString> chiavi;
    for (const M macchina : {M::bobine, M::rotativa, M::penna}) {
      for (const int pezzo : pezziDi(macchina)) {
        chiavi.push_back(nomePezzoKey(macchina, pezzo));
        chiavi.push_back(servePezzoKey(macchina, pezzo));
      }
      for (const double fase : {0.0, 0.1, 0.2, 0.3, 0.5, 0.6, 0.8, 0.95})
        chiavi.push_back(momentoKey(macchina, fase));
    }
    ASSERT_EQ(chiavi.size(), 2u * (12 + 9 + 9) + 3u * 8);
    for (const QString& chiave : chiavi)
      EXPECT_NE(tabella.t(chiave), chiave) << lingua << " " << chiave.toStdString();
  }
}

}  // namespace
}  // namespace orv::ui
