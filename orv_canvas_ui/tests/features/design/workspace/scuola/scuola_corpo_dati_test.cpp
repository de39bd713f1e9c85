#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_dati.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orv::ui {
namespace {

using V = VistaCorpo;
using Z = ZonaCorpo;

TEST(ScuolaCorpoDati, FigurePointsFallInTheirZonesEarlierZonesWinningWhereShapesOverlap) {
  struct Case {
    V vista;
    QPointF q;
    std::optional<Z> zona;
  };
  const Case cases[] = {
      {V::davanti, {0.06, 0.35}, Z::costato},
      {V::davanti, {0.07, 0.45}, Z::fianco},
      {V::davanti, {0, 0.4}, Z::pancia},
      {V::davanti, {0.1, 0.2}, Z::spalla},
      {V::davanti, {-0.13, 0.3}, Z::braccioInterno},
      {V::dietro, {0, 0.3}, Z::colonna},
      {V::dietro, {0.02, 0.3}, Z::scapole},
      {V::dietro, {0.05, 0.5}, Z::glutei},
      {V::dietro, {0.05, 0.8}, Z::polpaccio},
      {V::davanti, {0.05, 0.8}, Z::stinco},
      {V::davanti, {0, 0.6}, std::nullopt},
      {V::davanti, {0.3, 0.5}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Z> found = zonaInFigura(c.vista, c.q);
    EXPECT_EQ(found, c.zona) << (c.vista == V::dietro ? "back " : "front ") << c.q.x() << "," << c.q.y()
                             << " gave " << (found ? nomeZona(*found).toStdString() : "none");
  }
}

TEST(ScuolaCorpoDati, ThePlateSplitsAtItsMiddleAndMapsBackToFigureUnits) {
  EXPECT_EQ(inFigura({0.5, 0.3}).first, V::dietro);
  EXPECT_EQ(inFigura({0.4999, 0.3}).first, V::davanti);
  const QPointF origine = figuraDi(V::davanti, {0.27, 0.04});
  EXPECT_NEAR(origine.x(), 0, 1e-12);
  EXPECT_NEAR(origine.y(), 0, 1e-12);
  const QPointF piedi = figuraDi(V::dietro, {0.73, 0.9});
  EXPECT_NEAR(piedi.x(), 0, 1e-12);
  EXPECT_NEAR(piedi.y(), 1, 1e-12);
  const auto testa = zonaDaTocco({0.27, 0.04 + 0.86 * 0.066});
  ASSERT_TRUE(testa);
  EXPECT_EQ(*testa, std::pair(V::davanti, Z::testa));
  EXPECT_FALSE(zonaDaTocco({0.5, 0.02})) << "above the back figure's head";
}

TEST(ScuolaCorpoDati, TheLimbBandsGiveTheWorkedPolygons) {
  const auto expectPolygon = [](const Poligono& got, const Poligono& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x(), want[i].x(), 5e-5) << what << " vertex " << i;
      EXPECT_NEAR(got[i].y(), want[i].y(), 5e-5) << what << " vertex " << i;
    }
  };
  const std::vector<Poligono>* spalla = poligoniDi(V::davanti, Z::spalla);
  ASSERT_TRUE(spalla && spalla->size() == 2u);
  expectPolygon(spalla->front(), {{0.1384, 0.1637}, {0.1514, 0.2217}, {0.0766, 0.2403}, {0.0608, 0.1831}},
                "spalla");
  EXPECT_NEAR((*spalla)[1][0].x(), -0.1384, 5e-5) << "the left one is the mirror image";
  const std::vector<Poligono>* esterno = poligoniDi(V::dietro, Z::braccioEsterno);
  ASSERT_TRUE(esterno);
  expectPolygon(esterno->front(), {{0.1439, 0.2235}, {0.1697, 0.3433}, {0.1437, 0.3498}, {0.114, 0.231}},
                "braccioEsterno");
  EXPECT_NEAR(artoGomito().inizio.x(), 0.1437, 5e-5);
  EXPECT_NEAR(artoGinocchio().fine.y(), 0.756, 5e-5);
  EXPECT_EQ(poligoniDi(V::dietro, Z::petto), nullptr) << "the chest is on the front only";
}

TEST(ScuolaCorpoDati, AllTwentyEightZonesAppearAndEachAgesOneWay) {
  std::set<Z> seen;
  for (const V vista : {V::davanti, V::dietro}) {
    ASSERT_EQ(zoneDi(vista).size(), 18u);
    for (const auto& [zona, poligoni] : zoneDi(vista)) seen.insert(zona);
  }
  EXPECT_EQ(seen.size(), size_t(kZoneCorpo));
  std::map<Invecchia, int> perKind;
  for (const Z zona : tutteLeZone()) ++perKind[invecchiaDi(zona)];
  EXPECT_EQ(perKind[Invecchia::stabile], 11);
  EXPECT_EQ(perKind[Invecchia::cambia], 7);
  EXPECT_EQ(perKind[Invecchia::consuma], 5);
  EXPECT_EQ(perKind[Invecchia::piega], 5);
  EXPECT_EQ(invecchiaDi(Z::braccioInterno), Invecchia::cambia);
  EXPECT_EQ(invecchiaDi(Z::incavoGinocchio), Invecchia::piega);
  EXPECT_EQ(chiaveZona(Z::incavoGinocchio), QStringLiteral("scuola_libro.corpo_incavoGinocchio"));
  EXPECT_EQ(chiaveInvecchia(Invecchia::consuma), QStringLiteral("scuola_libro.corpo_inv_consuma"));
}

}  // namespace
}  // namespace orv::ui
