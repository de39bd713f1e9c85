#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"

namespace orv::ui {
namespace {

void vicino(QPointF a, QPointF b, const char* cosa) {
  EXPECT_NEAR(a.x(), b.x(), 1e-9) << cosa;
  EXPECT_NEAR(a.y(), b.y(), 1e-9) << cosa;
}

TEST(GuideRicalco, CirclesEllipsesAndWavesHaveTheirPointsStartsAndEnds) {
  const LineaGuida giro = cerchio({0.5, 0.5}, 0.36);
  ASSERT_EQ(giro.size(), 73u);
  vicino(giro.front(), {0.5, 0.14}, "the circle begins at its top");
  vicino(giro.back(), {0.5, 0.14}, "and ends there");
  vicino(giro[18], {0.86, 0.5}, "clockwise on screen: a quarter on it is the right");

  const LineaGuida arco = ellisse({0.37, 0.4}, 0.13, 0.13, 0, std::numbers::pi, 2 * std::numbers::pi);
  ASSERT_EQ(arco.size(), 73u);
  vicino(arco.front(), {0.24, 0.4}, "the upper arc starts at the left end");
  vicino(arco.back(), {0.5, 0.4}, "and ends at the right end");
  for (const QPointF& p : arco) EXPECT_LE(p.y(), 0.4 + 1e-12);
  vicino(ellisse({0.5, 0.5}, 0.2, 0.1).front(), {0.7, 0.5}, "a full ellipse starts at its rightmost point");
  vicino(ellisse({0.5, 0.5}, 0.2, 0.1, std::numbers::pi / 2).front(), {0.5, 0.7}, "turned clockwise");

  const LineaGuida mare = onda(0.1, 0.9, 0.5, 1.5);
  ASSERT_EQ(mare.size(), 81u);
  EXPECT_NEAR(mare.back().y(), 0.5, 1e-12);
  EXPECT_GT(mare[5].y(), 0.5) << "the wave first moves down";
  EXPECT_EQ(onda(0, 1, 0.5)[20].y(), 0.5 + 0.1 * std::sin(2 * 2 * std::numbers::pi * 20 / 80));
}

TEST(GuideRicalco, PolygonsCloseSpiralsWindAndBandsShareTheirWidth) {
  const LineaGuida tre = poligono({{0.1, 0.1}, {0.9, 0.1}, {0.5, 0.8}});
  ASSERT_EQ(tre.size(), 4u);
  EXPECT_EQ(tre.back(), tre.front());
  EXPECT_TRUE(poligono({}).empty());
  const LineaGuida giri = spirale();
  ASSERT_EQ(giri.size(), 121u);
  vicino(giri.front(), {0.53, 0.36}, "the spiral starts near its centre");
  vicino(giri.back(), {0.28, 0.36}, "and ends outside, on the left");
  const LineaGuida centro = _lineaDiCentro();
  ASSERT_EQ(centro.size(), 41u);
  vicino(centro.front(), {0.42, 0.1}, "from the top");
  vicino(centro.back(), {0.55, 0.9}, "to the bottom");
  vicino(centro[20], {0.545, 0.5}, "bulging right");
  const std::vector<LineaGuida> una = _fascia(1, 0.08, 0.23);
  ASSERT_EQ(una.size(), 1u);
  vicino(una[0].front(), {0.155, 0.3}, "in the middle of the band");
  vicino(una[0].back(), {0.155, 0.7}, "down to 0.7");
  const std::vector<LineaGuida> quattro = _fascia(4, 0, 1);
  ASSERT_EQ(quattro.size(), 4u);
  EXPECT_DOUBLE_EQ(quattro[0][0].x(), 0.125);
  EXPECT_DOUBLE_EQ(quattro[3][0].x(), 0.875);
  EXPECT_EQ(retta({0, 0}, {1, 1}), (LineaGuida{{0, 0}, {1, 1}}));
}

TEST(ContenutoPagina, TheZonesOfAnAgeingClassComeInTheirDeclarationOrder) {
  using Z = ZonaCorpo;
  EXPECT_EQ(zoneChe(Invecchia::consuma),
            (std::vector<Z>{Z::testa, Z::collo, Z::mano, Z::caviglia, Z::piede}));
  const std::vector<Z> stabili = zoneChe(Invecchia::stabile);
  EXPECT_EQ(stabili.size(), 11u);
  EXPECT_EQ(stabili.front(), Z::spalla);
  EXPECT_EQ(stabili.back(), Z::polpaccio);
}

}  // namespace
}  // namespace orv::ui
