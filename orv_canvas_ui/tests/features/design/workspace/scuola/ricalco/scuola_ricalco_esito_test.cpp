#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_esito.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <algorithm>
#include <random>

namespace orv::ui {
namespace {

TEST(RicalcoEsito, GuidesFillTheLargestCentredSquareAndTheToleranceFollowsTheShortestSide) {
  const std::vector<TrattoPx> guide = inPixel({{{0, 0}, {1, 1}}, {{0.5, 0.25}}}, {600, 400});
  ASSERT_EQ(guide.size(), 2u);
  EXPECT_EQ(guide[0], (TrattoPx{{100, 0}, {500, 400}}));
  EXPECT_EQ(guide[1], (TrattoPx{{300, 100}}));
  EXPECT_EQ(inPixel({{{0, 1}}}, {300, 500})[0], (TrattoPx{{0, 400}})) << "a tall sheet centres the square";

  // A guide across the sheet and ink drawn parallel to it at a distance.
  const auto riga = [](double y) { return std::vector<TrattoPx>{{{100, y}, {500, y}}}; };
  const struct {
    double lato, distanza, copertura;
  } casi[] = {{400, 13.5, 1}, {400, 13.7, 0}, {100, 3.9, 1}, {100, 4.1, 0}, {50, 3.9, 1}};
  for (const auto& caso : casi) {
    const EsitoRicalco esito = valutaRicalco(riga(200), riga(200 + caso.distanza), caso.lato);
    EXPECT_EQ(esito.copertura, caso.copertura) << caso.lato << " " << caso.distanza;
    EXPECT_EQ(esito.precisione, caso.copertura) << caso.lato << " " << caso.distanza;
  }
  const EsitoRicalco tocco = valutaRicalco(riga(200), {{{300, 201}}}, 400);
  EXPECT_EQ(tocco.precisione, 1) << "a single tap is scored like any stroke";
  EXPECT_GT(tocco.copertura, 0);
  EXPECT_LT(tocco.copertura, 0.1);
}

TEST(RicalcoEsito, TheVoteIsTheHarmonicMeanHalvesUpAndTheWeakerShareChoosesTheHint) {
  const struct {
    double copertura, precisione;
    int voto;
    GiudizioRicalco giudizio;
    const char* chiave;
  } casi[] = {
      {0.9, 0.8, 85, GiudizioRicalco::ottimo, "scuola_libro.ricalco_ottimo"},
      {0.7, 0.6, 65, GiudizioRicalco::buono, "scuola_libro.ricalco_buono_rallenta"},
      {0.6449, 0.6449, 64, GiudizioRicalco::daRifare, "scuola_libro.ricalco_rifai_rallenta"},
      {0.5, 1, 67, GiudizioRicalco::buono, "scuola_libro.ricalco_buono_finisci"},
      {0.3, 0.9, 45, GiudizioRicalco::daRifare, "scuola_libro.ricalco_rifai_finisci"},
      {0, 0, 0, GiudizioRicalco::daRifare, "scuola_libro.ricalco_rifai_rallenta"},
  };
  for (const auto& caso : casi) {
    const EsitoRicalco esito{.copertura = caso.copertura, .precisione = caso.precisione};
    EXPECT_EQ(esito.voto(), caso.voto) << caso.copertura << " " << caso.precisione;
    EXPECT_EQ(esito.giudizio(), caso.giudizio) << caso.copertura << " " << caso.precisione;
    EXPECT_EQ(chiaveGiudizio(esito), QLatin1String(caso.chiave)) << caso.copertura << " " << caso.precisione;
  }
}

TEST(RicalcoEsito, TheNearShareCountsEveryPointWithANeighbourWithinTheToleranceAsAPairLoopWould) {
  EXPECT_EQ(_quotaVicini({}, {{0, 0}}, 5), 0);
  EXPECT_EQ(_quotaVicini({{0, 0}}, {}, 5), 0);
  EXPECT_EQ(_quotaVicini({{0, 0}, {10, 0}}, {{3, 4}}, 5), 0.5) << "at exactly the tolerance it counts";
  std::mt19937 caso(7);
  std::uniform_real_distribution<double> dove(-300, 300);
  std::vector<QPointF> a;
  std::vector<QPointF> b;
  for (int i = 0; i < 700; ++i) a.emplace_back(dove(caso), dove(caso));
  for (int i = 0; i < 900; ++i) b.emplace_back(dove(caso), dove(caso));
  for (const double t : {0.5, 7.3, 13.6, 40.0}) {
    const auto vicini = std::count_if(a.begin(), a.end(), [&](QPointF p) {
      return std::any_of(b.begin(), b.end(), [&](QPointF q) { return QLineF(p, q).length() <= t; });
    });
    EXPECT_EQ(_quotaVicini(a, b, t), double(vicini) / double(a.size())) << t;
  }
}

TEST(RicalcoEsito, StrokesGrowByMovesOfAtLeastOneAndAHalfPixelsAndAStepStartsClean) {
  _StatoRicalco stato;
  int avvisi = 0;
  const ListenerSubscription ascolto(stato, [&] { ++avvisi; });
  stato.aggiungi({5, 5});
  EXPECT_TRUE(stato.tratti().empty());
  EXPECT_EQ(avvisi, 0) << "no stroke, nothing";
  stato.inizia({10, 10});
  stato.aggiungi({11.4, 10});
  EXPECT_EQ(stato.tratti().back().size(), 1u);
  EXPECT_EQ(avvisi, 1) << "a move too close is dropped unnoticed";
  stato.aggiungi({11.5, 10});
  EXPECT_EQ(stato.tratti().back().size(), 2u);
  stato.inizia({50, 50});
  EXPECT_EQ(stato.puntiTotali(), 3);
  stato.valuta({{{0, 50}, {100, 50}}}, 400);
  ASSERT_TRUE(stato.esito());
  stato.vai(2);
  EXPECT_EQ(stato.indice(), 2);
  EXPECT_TRUE(stato.tratti().empty());
  EXPECT_FALSE(stato.esito());
  stato.inizia({1, 1});
  stato.ricomincia();
  EXPECT_EQ(stato.indice(), 2);
  EXPECT_TRUE(stato.tratti().empty());
}

}  // namespace
}  // namespace orv::ui
