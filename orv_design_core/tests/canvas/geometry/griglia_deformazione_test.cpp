#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"

#include <gtest/gtest.h>

#include <cmath>
#include "orv_design_core/tests/canvas/canvas_test_support.h"

namespace orv {
namespace {

TEST(GrigliaDeformazione, EvenLatticeAndSurface) {
  const auto g = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 100, 40));
  ASSERT_EQ(g.punti().size(), 25u);
  EXPECT_EQ(g.punti()[1], QPointF(25, 0));
  EXPECT_EQ(g.punti()[5], QPointF(0, 10));
  EXPECT_EQ(g.punti()[24], QPointF(100, 40));
  expectNear(g.puntoA(0, 0), {0, 0});
  expectNear(g.puntoA(1, 1), {100, 40});
  expectNear(g.puntoA(0.5, 0.5), {50, 20});
  expectNear(g.puntoA(-3, 7), g.puntoA(0, 1));
  const QRectF b = g.contorno();
  EXPECT_NEAR(b.left(), 0, 1e-9);
  EXPECT_NEAR(b.right(), 100, 1e-9);
  EXPECT_NEAR(b.bottom(), 40, 1e-9);
  EXPECT_EQ(grigliaPerModellare(QRectF(0, 0, 10, 10)).colonne(), 33);
}

TEST(GrigliaDeformazione, EditsReturnNewGrids) {
  const auto g = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 100, 40));
  const auto moved = g.conPuntoSpostato(12, {60, 25});
  EXPECT_EQ(moved.punti()[12], QPointF(60, 25));
  EXPECT_EQ(g.punti()[12], QPointF(50, 20));
  EXPECT_FALSE(moved == g);
  EXPECT_EQ(GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 100, 40)).hash(), g.hash());

  const GrigliaDeformazione two(2, 2, {{0, 0}, {10, 0}, {0, 10}, {10, 10}});
  EXPECT_EQ(two.puntoVicino({5, 0}, 5), 1);   // equal distances: the later one
  EXPECT_EQ(two.puntoVicino({0, 15}, 5), 2);  // exactly at the distance
  EXPECT_FALSE(two.puntoVicino({5, 5}, 7));
}

TEST(GrigliaDeformazione, FlippedOrder) {
  const auto g = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 100, 40));
  EXPECT_EQ(grigliaConRibaltamento(g, false, false), g);
  const auto both = grigliaConRibaltamento(g, true, true);
  for (size_t i = 0; i < 25; ++i) EXPECT_EQ(both.punti()[i], g.punti()[24 - i]);
  EXPECT_EQ(grigliaConRibaltamento(g, true, false).punti()[0], QPointF(100, 0));
}

TEST(GrigliaDeformazione, Mesh) {
  const auto g = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 100, 40));
  const GrigliaMesh m = verticiGrigliaDeformazione(g, {200, 80});
  EXPECT_EQ(m.positions.size(), 33u * 33u * 2u);
  EXPECT_EQ(m.indices.size(), 6144u);
  EXPECT_FLOAT_EQ(m.texCoords[m.texCoords.size() - 2], 200.0f);
  EXPECT_FLOAT_EQ(m.positions.back(), 40.0f);
  EXPECT_EQ((std::vector<std::uint16_t>(m.indices.begin(), m.indices.begin() + 6)),
            (std::vector<std::uint16_t>{0, 1, 33, 1, 34, 33}));
  const GrigliaMesh dense = verticiGrigliaDeformazione(grigliaPerModellare(QRectF(0, 0, 10, 10)), {10, 10});
  EXPECT_EQ(dense.positions.size(), 129u * 129u * 2u);
}

TEST(GrigliaDeformazione, WrapOnTheBody) {
  const QRectF r(0, 0, 100, 50);
  EXPECT_EQ(avvolgiSulCorpo(r, ParteDelCorpo::coscia, 0.0000001), GrigliaDeformazione::dalRettangolo(r));
  const auto g = avvolgiSulCorpo(r, ParteDelCorpo::avambraccio, 1.0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(g.punti()[i * 5 + 2].x(), 50.0, 1e-9);
    EXPECT_NEAR(g.punti()[i * 5 + 0].x(), 0.0, 1e-9);
    EXPECT_NEAR(g.punti()[i * 5 + 4].x(), 100.0, 1e-9);
    EXPECT_NEAR(g.punti()[i * 5 + 0].y(), i * 12.5 + 0.06 * 50, 1e-9);
    EXPECT_NEAR(g.punti()[i * 5 + 2].y(), i * 12.5, 1e-9);
  }
  EXPECT_LT(g.punti()[1].x(), 25.0);  // the middle widens, the sides crowd together
}

TEST(GrigliaDeformazione, ModellingBrush) {
  const auto g = GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 40, 40));
  const QPointF centre(20, 20);
  EXPECT_EQ(modellaGriglia(g, centre, g, GestoModella::gonfia, {}, 0, 15), g);
  EXPECT_EQ(modellaGriglia(g, centre, g, GestoModella::gonfia, {}, 1, 0), g);
  EXPECT_EQ(modellaGriglia(g, centre, g, GestoModella::spingi, {}, 1, 15), g);
  EXPECT_EQ(modellaGriglia(g, centre, g, GestoModella::rimetti, {}, 1, 15), g);

  // Points 10 away sit exactly on a radius-10 brush edge and do not move.
  const auto edge = modellaGriglia(g, centre, g, GestoModella::gonfia, {}, 1, 10);
  EXPECT_EQ(edge, g);

  const auto pushed = modellaGriglia(g, centre, g, GestoModella::spingi, {4, 0}, 1, 15);
  EXPECT_EQ(pushed.punti()[12], QPointF(24, 20));  // the centre point takes the full move
  const double f = std::pow(1 - 100.0 / 225.0, 2);
  EXPECT_NEAR(pushed.punti()[7].x(), 20 + 4 * f, 1e-12);

  const auto inflated = modellaGriglia(g, centre, g, GestoModella::gonfia, {}, 1, 15);
  EXPECT_NEAR(inflated.punti()[7].y(), 10 - 10 * 0.12 * f, 1e-12);
  const auto pinched = modellaGriglia(g, centre, g, GestoModella::stringi, {}, 1, 15);
  EXPECT_NEAR(pinched.punti()[7].y(), 10 + 10 * 0.12 * f, 1e-12);
  const auto twisted = modellaGriglia(g, centre, g, GestoModella::gira, {}, 1, 15);
  EXPECT_NEAR(std::hypot(twisted.punti()[7].x() - 20, twisted.punti()[7].y() - 20), 10.0, 1e-12);
  EXPECT_GT(twisted.punti()[7].x(), 20.0);  // clockwise on screen with y down

  const auto back = modellaGriglia(inflated, centre, g, GestoModella::rimetti, {}, 1, 15);
  const double y = inflated.punti()[7].y();
  const double fMoved = std::pow(1 - (20 - y) * (20 - y) / 225.0, 2);
  EXPECT_NEAR(back.punti()[7].y(), y + (10 - y) * fMoved * 0.35, 1e-12);
}

TEST(GrigliaDeformazione, TextFormsNameTheTypeAndTheValue) {
  EXPECT_EQ(gestoModellaText(GestoModella::spingi), "GestoModella.spingi");
  EXPECT_EQ(gestoModellaText(GestoModella::rimetti), "GestoModella.rimetti");
  EXPECT_EQ(parteDelCorpoText(ParteDelCorpo::avambraccio), "ParteDelCorpo.avambraccio");
  EXPECT_EQ(parteDelCorpoText(ParteDelCorpo::coscia), "ParteDelCorpo.coscia");
}

}  // namespace
}  // namespace orv
