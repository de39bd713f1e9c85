#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_dati.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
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

// The first point of a 0.005 grid over the figure that lies in the zone, on the image's
// right (x > 0) or left half.
QPointF puntoDi(V vista, Z zona, bool destra = true) {
  for (int j = 0; j <= 200; ++j) {
    for (int i = 1; i <= 80; ++i) {
      const QPointF q((destra ? i : -i) * 0.005, j * 0.005);
      if (zonaInFigura(vista, q) == zona) return q;
    }
  }
  ADD_FAILURE() << "no point in " << nomeZona(zona).toStdString();
  return {};
}

QPointF girato(QPointF v, double gradi) {
  const double a = gradi * std::numbers::pi / 180;
  return {v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a)};
}

TEST(ScuolaCorpoDati, AnglesBetweenVectorsAndTheLimbAxisUnderAPoint) {
  EXPECT_NEAR(angoloFra({1, 0}, {0, 1}), 90, 1e-9);
  EXPECT_NEAR(angoloFra({1, 0}, {-3, 0}), 180, 1e-9);
  EXPECT_NEAR(angoloFra({2, 2}, {1, 0}), 45, 1e-9);
  const auto unita = [](const Arto& arto) {
    const QPointF a = arto.asse();
    return a / std::hypot(a.x(), a.y());
  };
  struct Caso {
    V vista;
    Z zona;
    bool destra;
    QPointF asse;
  };
  const Caso casi[] = {
      {V::davanti, Z::braccioEsterno, true, unita(artoBraccio())},
      {V::davanti, Z::braccioEsterno, false, unita(artoBraccio().specchio())},
      {V::dietro, Z::tricipite, true, unita(artoBraccio())},
      {V::davanti, Z::pieGomito, true, unita(artoAvambraccio())},
      {V::dietro, Z::puntaGomito, false, unita(artoAvambraccio().specchio())},
      {V::davanti, Z::polso, true, unita(artoAvambraccio())},
      {V::davanti, Z::mano, true, unita(artoMano())},
      {V::dietro, Z::retroCoscia, true, unita(artoCoscia())},
      {V::davanti, Z::ginocchio, true, unita(artoGamba())},
      {V::dietro, Z::caviglia, false, unita(artoGamba().specchio())},
      {V::davanti, Z::pancia, true, {0, 1}},
      {V::dietro, Z::scapole, true, {0, 1}},
  };
  for (const Caso& c : casi) {
    const QPointF a = asseNelPunto(c.vista, puntoDi(c.vista, c.zona, c.destra));
    EXPECT_NEAR(a.x(), c.asse.x(), 1e-9) << nomeZona(c.zona).toStdString() << c.destra;
    EXPECT_NEAR(a.y(), c.asse.y(), 1e-9) << nomeZona(c.zona).toStdString() << c.destra;
  }
  EXPECT_EQ(asseNelPunto(V::davanti, {0.3, 0.5}), QPointF(0, 1)) << "off the figure";
}

TEST(ScuolaCorpoDati, APlacementIsJudgedByItsZoneThenItsDirection) {
  using E = EsitoPosa;
  const lezione::PosaCorpo soloZona{{Z::braccioEsterno}, std::nullopt};
  const lezione::PosaCorpo lungo{{Z::braccioEsterno}, VersoPosa::lungo};
  const lezione::PosaCorpo versoIlCorpo{{Z::avambraccioEsterno, Z::colonna}, VersoPosa::versoIlCorpo};
  const lezione::PosaCorpo testaInSu{{Z::scapole, Z::colonna}, VersoPosa::testaInSu};
  const QPointF esterno = puntoDi(V::davanti, Z::braccioEsterno);
  const QPointF esternoSinistro = puntoDi(V::dietro, Z::braccioEsterno, false);
  const QPointF interno = puntoDi(V::davanti, Z::braccioInterno);
  const QPointF avambraccio = puntoDi(V::dietro, Z::avambraccioEsterno);
  const QPointF avambraccioSinistro = puntoDi(V::dietro, Z::avambraccioEsterno, false);
  const QPointF colonna(0, 0.3);
  const QPointF scapole = puntoDi(V::dietro, Z::scapole);
  ASSERT_EQ(zonaInFigura(V::dietro, colonna), Z::colonna);
  const QPointF asse = asseNelPunto(V::davanti, esterno) * 0.1;
  const QPointF asseSinistro = asseNelPunto(V::dietro, esternoSinistro) * 0.1;
  struct Caso {
    const char* nome;
    const lezione::PosaCorpo& bersaglio;
    V vista;
    QPointF q;
    std::optional<QPointF> direzione;
    E esito;
  };
  const Caso casi[] = {
      {"beside the figure", soloZona, V::davanti, {0.3, 0.5}, std::nullopt, E::fuori},
      {"another zone", soloZona, V::davanti, interno, std::nullopt, E::zonaSbagliata},
      {"another zone with a direction", lungo, V::davanti, interno, asse, E::zonaSbagliata},
      {"a tap where any direction goes", soloZona, V::davanti, esterno, std::nullopt, E::giusto},
      {"any direction goes", soloZona, V::davanti, esterno, QPointF(1, 0), E::giusto},
      {"a tap where a direction is wanted", lungo, V::davanti, esterno, std::nullopt, E::mancaVerso},
      {"a drag under 0.02", lungo, V::davanti, esterno, asse * 0.19, E::mancaVerso},
      {"along the limb down", lungo, V::davanti, esterno, asse, E::giusto},
      {"along the limb up", lungo, V::davanti, esterno, -asse, E::giusto},
      {"24.9 degrees off", lungo, V::davanti, esterno, girato(asse, 24.9), E::giusto},
      {"25.1 degrees off", lungo, V::davanti, esterno, girato(asse, 25.1), E::versoSbagliato},
      {"across", lungo, V::davanti, esterno, girato(asse, 90), E::versoSbagliato},
      {"154.9 degrees off", lungo, V::davanti, esterno, girato(asse, 154.9), E::versoSbagliato},
      {"155.1 degrees off", lungo, V::davanti, esterno, girato(asse, -155.1), E::giusto},
      {"along the left limb", lungo, V::dietro, esternoSinistro, asseSinistro, E::giusto},
      {"the right limb's axis on the left", lungo, V::dietro, esternoSinistro, asse, E::versoSbagliato},
      {"toward the middle from the right", versoIlCorpo, V::dietro, avambraccio, QPointF(-0.1, 0), E::giusto},
      {"49.9 degrees off the middle", versoIlCorpo, V::dietro, avambraccio, girato({-0.1, 0}, 49.9),
       E::giusto},
      {"50.1 degrees off the middle", versoIlCorpo, V::dietro, avambraccio, girato({-0.1, 0}, -50.1),
       E::versoSbagliato},
      {"away from the middle", versoIlCorpo, V::dietro, avambraccio, QPointF(0.1, 0), E::versoSbagliato},
      {"toward the middle from the left", versoIlCorpo, V::dietro, avambraccioSinistro, QPointF(0.1, 0),
       E::giusto},
      {"on the midline, leftward", versoIlCorpo, V::dietro, colonna, QPointF(-0.1, 0), E::versoSbagliato},
      {"on the midline, rightward", versoIlCorpo, V::dietro, colonna, QPointF(0.1, 0), E::versoSbagliato},
      {"head up", testaInSu, V::dietro, scapole, QPointF(0, -0.1), E::giusto},
      {"29.9 degrees off up", testaInSu, V::dietro, colonna, girato({0, -0.1}, 29.9), E::giusto},
      {"30.1 degrees off up", testaInSu, V::dietro, colonna, girato({0, -0.1}, -30.1), E::versoSbagliato},
      {"head down", testaInSu, V::dietro, scapole, QPointF(0, 0.1), E::versoSbagliato},
  };
  for (const Caso& c : casi) EXPECT_EQ(valutaPosa(c.bersaglio, c.vista, c.q, c.direzione), c.esito) << c.nome;
}

}  // namespace
}  // namespace orv::ui
