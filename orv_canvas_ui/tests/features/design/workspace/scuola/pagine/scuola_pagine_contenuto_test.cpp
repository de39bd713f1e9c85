#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/workspace/scuola/lingua_di_prova.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

TEST(CatalogoDisegno, TwelvePagesOfFiveParagraphsAPlateAndThreeTracingsWithBriefsOnSeven) {
  const struct {
    const char* chiave;
    TavolaScuola tavola;
    bool libero;
    std::vector<size_t> guide;
  } pagine[] = {
      {"1.1", TavolaScuola::lineaSicura, false, {3, 3, 2}},
      {"1.2", TavolaScuola::formeBase, false, {1, 1, 1}},
      {"1.3", TavolaScuola::oggettiInForme, true, {4, 5, 4}},
      {"1.4", TavolaScuola::solidi, false, {4, 4, 3}},
      {"1.5", TavolaScuola::luce, true, {2, 2, 2}},
      {"1.6", TavolaScuola::valori, false, {15, 11, 4}},
      {"1.7", TavolaScuola::prospettiva, false, {7, 4, 13}},
      {"1.8", TavolaScuola::duePunti, true, {7, 7, 6}},
      {"1.9", TavolaScuola::volto, true, {3, 5, 3}},
      {"1.10", TavolaScuola::maniPiedi, true, {6, 3, 2}},
      {"1.11", TavolaScuola::movimento, true, {1, 8, 4}},
      {"1.12", TavolaScuola::daReference, true, {1, 4, 2}},
  };
  const std::vector<std::pair<QString, ContenutoPagina>> catalogo = catalogoDisegno();
  ASSERT_EQ(catalogo.size(), std::size(pagine));
  for (size_t i = 0; i < std::size(pagine); ++i) {
    const auto& attesa = pagine[i];
    const QString chiave = QLatin1String(attesa.chiave);
    EXPECT_EQ(catalogo[i].first, chiave);
    const ContenutoPagina* contenuto = contenutoPagina(chiave);
    ASSERT_TRUE(contenuto) << attesa.chiave;
    EXPECT_EQ(contenutoPagina(chiave), contenuto) << "the same record at every lookup";
    const QString stem = QStringLiteral("scuola_libro.c1_") + chiave.mid(2);
    EXPECT_EQ(contenuto->paragrafi, (std::vector<QString>{stem + "_par1", stem + "_par2", stem + "_par3",
                                                          stem + "_par4", stem + "_par5"}));
    EXPECT_EQ(contenuto->didascalia, stem + "_tavola");
    EXPECT_EQ(contenuto->tavola, attesa.tavola) << attesa.chiave;
    EXPECT_EQ(contenuto->libero, attesa.libero ? std::optional<QString>(stem + "_libero") : std::nullopt)
        << attesa.chiave;
    EXPECT_TRUE(contenuto->domande.empty());
    EXPECT_TRUE(contenuto->missioni.empty());
    ASSERT_EQ(contenuto->numeroEsercizi(), 3) << attesa.chiave;
    for (size_t e = 0; e < 3; ++e) {
      EXPECT_EQ(contenuto->ricalchi[e].testo, stem + "_es" + QString::number(e + 1));
      EXPECT_EQ(contenuto->ricalchi[e].guide.size(), attesa.guide[e])
          << attesa.chiave << " exercise " << e + 1;
      for (const LineaGuida& guida : contenuto->ricalchi[e].guide) {
        EXPECT_GE(guida.size(), 2u) << attesa.chiave;
        for (const QPointF& punto : guida) {
          EXPECT_TRUE(punto.x() >= 0 && punto.x() <= 1 && punto.y() >= 0 && punto.y() <= 1)
              << attesa.chiave << " " << punto.x() << "," << punto.y();
        }
      }
    }
  }
}

TEST(CatalogoDisegno, TheValuesGridRunsBothDiagonalsAndTheBoxesFollowTheirVanishingPoints) {
  const std::vector<LineaGuida>& reticolo = contenutoPagina(QStringLiteral("1.6"))->ricalchi[1].guide;
  const auto vicino = [](QPointF a, QPointF b) {
    return std::abs(a.x() - b.x()) < 1e-9 && std::abs(a.y() - b.y()) < 1e-9;
  };
  // The square, then v = 0.6 … 1.4, then w = −0.4 … 0.4: v = 1.0 and w = 0 are the third of each.
  const LineaGuida& v1 = reticolo[3];
  const LineaGuida& w0 = reticolo[8];
  EXPECT_TRUE(vicino(v1.front(), {0.2, 0.8}) && vicino(v1.back(), {0.8, 0.2}));
  EXPECT_TRUE(vicino(w0.front(), {0.2, 0.2}) && vicino(w0.back(), {0.8, 0.8}));
  EXPECT_TRUE(vicino(reticolo[5].front(), {0.6, 0.8}) && vicino(reticolo[5].back(), {0.8, 0.6})) << "v = 1.4";
  EXPECT_TRUE(vicino(reticolo[10].front(), {0.6, 0.2}) && vicino(reticolo[10].back(), {0.8, 0.4}))
      << "w = 0.4";

  // Page 1.7's first box: its vanishing point lies above and right, so the back corners
  // of the top-left, top-right and bottom-right corners are 0.4 of the way to it.
  const std::vector<LineaGuida>& unPunto = contenutoPagina(QStringLiteral("1.7"))->ricalchi[0].guide;
  EXPECT_TRUE(vicino(unPunto[2][1], {0.2 + (0.62 - 0.2) * 0.4, 0.55 + (0.3 - 0.55) * 0.4}));
  // Page 1.8's first box lies under the horizon: its last polyline joins the far top edges.
  const std::vector<LineaGuida>& duePunti = contenutoPagina(QStringLiteral("1.8"))->ricalchi[0].guide;
  EXPECT_EQ(duePunti.back().size(), 3u);
  EXPECT_LT(duePunti.back()[1].y(), 0.45);
}

TEST(CatalogoDisegno, EveryTextOfTheStageAndOfTheTracingPaneIsWrittenInItalianAndEnglish) {
  std::vector<QString> chiavi;
  for (const auto& [numero, contenuto] : catalogoDisegno()) {
    chiavi.insert(chiavi.end(), contenuto.paragrafi.begin(), contenuto.paragrafi.end());
    chiavi.push_back(contenuto.didascalia);
    for (const EsercizioRicalco& esercizio : contenuto.ricalchi) chiavi.push_back(esercizio.testo);
    if (contenuto.libero) chiavi.push_back(*contenuto.libero);
  }
  ASSERT_EQ(chiavi.size(), 12u * 9 + 7);
  for (const char* chiave :
       {"ricalco_titolo", "ricalco_meglio", "ricalco_aiuto", "ricalco_ottimo", "ricalco_buono_rallenta",
        "ricalco_buono_finisci", "ricalco_rifai_rallenta", "ricalco_rifai_finisci", "ricalco_prima",
        "ricalco_dopo", "ricalco_ricomincia", "libero_titolo", "libero_aiuto", "quaderno_coach_errore",
        "quaderno_coach_guarda", "quaderno_coach_chiedi", "quaderno_coach_ancora"})
    chiavi.push_back(QStringLiteral("scuola_libro.") + QLatin1String(chiave));
  for (const char* lingua : {"it", "en"}) {
    const std::optional<Json> json = tabellaNeiSorgenti(lingua);
    ASSERT_TRUE(json) << lingua;
    const S tabella(QLatin1String(lingua), *json, {});
    for (const QString& chiave : chiavi)
      EXPECT_NE(tabella.t(chiave), chiave) << lingua << " " << chiave.toStdString();
    EXPECT_EQ(
        tabella.t(QStringLiteral("scuola_libro.ricalco_titolo"),
                  {{QStringLiteral("n"), QStringLiteral("2")}, {QStringLiteral("tot"), QStringLiteral("3")}})
                .count(QLatin1Char('2')) +
            tabella
                .t(QStringLiteral("scuola_libro.ricalco_meglio"),
                   {{QStringLiteral("v"), QStringLiteral("7")}})
                .count(QLatin1Char('7')),
        2)
        << lingua << ": the placeholders are filled";
  }
}

}  // namespace
}  // namespace orv::ui
