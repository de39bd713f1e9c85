#include "orv_design_core/src/model/zona_scelta.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/model/zona_salvata.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

PezzoZona rett(QPointF a, QPointF b, bool togli = false) {
  return {FormaZona::rettangolo, {a, b}, togli};
}
PezzoZona ovale(QPointF a, QPointF b, bool togli = false) {
  return {FormaZona::ovale, {a, b}, togli};
}

bool contiene(const QPainterPath& p, QPointF q) {
  return p.contains(q);
}

TEST(PezzoZona, ValidityOfRectanglesNeedsBothSidesAboveTheTolerance) {
  EXPECT_FALSE(rett({0, 0}, {0.0000005, 10}).valido());
  EXPECT_FALSE(rett({0, 0}, {10, 0.0000005}).valido());
  EXPECT_FALSE((PezzoZona{FormaZona::ovale, {{0, 0}}, false}).valido());
  EXPECT_FALSE((PezzoZona{FormaZona::rettangolo, {{0, 0}, {5, 5}, {9, 9}}, false}).valido());
  const PezzoZona r = rett({10, 10}, {0, 5});
  ASSERT_TRUE(r.valido());
  EXPECT_EQ(r.percorso().boundingRect(), QRectF(0, 5, 10, 5));
  EXPECT_FALSE((PezzoZona{FormaZona::contorno, {{0, 0}, {5, 5}}, false}).valido());
  EXPECT_TRUE((PezzoZona{FormaZona::contorno, {{0, 0}, {5, 5}, {0, 5}}, false}).valido());
}

TEST(PezzoZona, VerticesOfRectanglesAndOvals) {
  const auto v = rett({10, 10}, {0, 5}).vertici();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0], QPointF(0, 5));
  EXPECT_EQ(v[1], QPointF(10, 5));
  EXPECT_EQ(v[2], QPointF(10, 10));
  EXPECT_EQ(v[3], QPointF(0, 10));

  const auto o = ovale({0, 0}, {10, 20}).vertici();
  ASSERT_EQ(o.size(), 96u);
  EXPECT_DOUBLE_EQ(o[0].x(), 10);
  EXPECT_DOUBLE_EQ(o[0].y(), 10);
  EXPECT_NEAR(o[24].x(), 5, 1e-12);
  EXPECT_DOUBLE_EQ(o[24].y(), 20);

  const PezzoZona tre{FormaZona::rettangolo, {{0, 0}, {1, 1}, {2, 2}}, false};
  EXPECT_EQ(tre.vertici(), tre.punti);
}

TEST(PezzoZona, EqualityIsExactAndNaNNeverEqual) {
  EXPECT_EQ(rett({0, 0}, {1, 1}), rett({0, 0}, {1, 1}));
  EXPECT_EQ(std::hash<PezzoZona>{}(rett({0, 0}, {1, 1})), std::hash<PezzoZona>{}(rett({0, 0}, {1, 1})));
  EXPECT_NE(rett({0, 0}, {1, 1}), rett({0, 0}, {1, 1}, true));
  EXPECT_NE(rett({0, 0}, {1, 1}), ovale({0, 0}, {1, 1}));
  EXPECT_NE(rett({0, 0}, {1, 1}), rett({0, 0}, {1, 1.0000000001}));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const PezzoZona n = rett({nan, 0}, {1, 1});
  EXPECT_NE(n, n);
}

TEST(ZonaScelta, EmptyWhenNoValidAddingPiece) {
  EXPECT_TRUE(ZonaScelta().vuota());
  const ZonaScelta soloTaglio({rett({0, 0}, {10, 10}, true)});
  EXPECT_TRUE(soloTaglio.vuota());
  const QRectF esterno(0, 0, 100, 100);
  EXPECT_TRUE(soloTaglio.percorso(esterno).isEmpty());
  const QPainterPath inv = soloTaglio.invertitaAlContrario().percorso(esterno);
  EXPECT_EQ(inv.boundingRect(), esterno);
  EXPECT_TRUE(contiene(inv, {5, 5}));
  EXPECT_FALSE(ZonaScelta({rett({0, 0}, {10, 10})}).vuota());
}

TEST(ZonaScelta, PiecesApplyInOrder) {
  // (A − B) ∪ C, where C lies inside B: the middle is back in.
  const ZonaScelta z({rett({0, 0}, {30, 10}), rett({10, 0}, {20, 10}, true), rett({12, 2}, {18, 8})});
  const QPainterPath p = z.percorso(QRectF(0, 0, 100, 100));
  EXPECT_TRUE(contiene(p, {5, 5}));
  EXPECT_FALSE(contiene(p, {11, 5}));
  EXPECT_TRUE(contiene(p, {15, 5}));
  EXPECT_TRUE(contiene(p, {25, 5}));
}

TEST(ZonaScelta, InvalidPiecesAreSkippedAndTheFirstCutCutsNothing) {
  const ZonaScelta z({rett({0, 0}, {0, 0}), rett({0, 0}, {50, 50}, true), rett({10, 10}, {20, 20})});
  const QPainterPath p = z.percorso(QRectF(0, 0, 100, 100));
  EXPECT_TRUE(contiene(p, {15, 15}));
  EXPECT_FALSE(contiene(p, {30, 30}));
}

TEST(ZonaScelta, EditsShareThePieceList) {
  const ZonaScelta z({rett({0, 0}, {10, 10})}, false, 2);
  EXPECT_EQ(z.invertitaAlContrario().listaPezzi(), z.listaPezzi());
  EXPECT_TRUE(z.invertitaAlContrario().inv());
  EXPECT_EQ(z.conBordo(5).listaPezzi(), z.listaPezzi());
  const PezzoZona dueDiContorno{FormaZona::contorno, {{0, 0}, {1, 1}}, false};
  const ZonaScelta stessa = z.conPezzo(dueDiContorno);
  EXPECT_EQ(stessa.listaPezzi(), z.listaPezzi());
  const ZonaScelta piu = z.conPezzo(ovale({0, 0}, {4, 4}));
  EXPECT_NE(piu.listaPezzi(), z.listaPezzi());
  ASSERT_EQ(piu.pezzi().size(), 2u);
  EXPECT_EQ(z.pezzi().size(), 1u);
  EXPECT_DOUBLE_EQ(piu.bordo(), 2);
}

TEST(ZonaScelta, EdgeWidthIsNeverNegativeOrNotFinite) {
  const ZonaScelta z({rett({0, 0}, {10, 10})});
  for (double w :
       {-3.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0}) {
    EXPECT_EQ(z.conBordo(w).bordo(), 0) << w;
  }
  EXPECT_EQ(z.conBordo(4).mappata([](const QPointF& p) { return p * 2; }, 2, true).bordo(), 8);
}

TEST(ZonaScelta, MappingKeepsOrOutlinesShapes) {
  const ZonaScelta z({rett({0, 0}, {10, 10}), ovale({0, 0}, {10, 20}, true)}, true, 1);
  const auto sposta = [](const QPointF& p) { return p + QPointF(5, 0); };
  const ZonaScelta assi = z.mappata(sposta, 1, true);
  EXPECT_EQ(assi.pezzi()[0], rett({5, 0}, {15, 10}));
  EXPECT_EQ(assi.pezzi()[1].forma, FormaZona::ovale);
  const ZonaScelta libera = z.mappata(sposta);
  EXPECT_EQ(libera.pezzi()[0].forma, FormaZona::contorno);
  EXPECT_EQ(libera.pezzi()[0].punti.size(), 4u);
  EXPECT_EQ(libera.pezzi()[0].punti[1], QPointF(15, 0));
  EXPECT_EQ(libera.pezzi()[1].forma, FormaZona::contorno);
  EXPECT_EQ(libera.pezzi()[1].punti.size(), 96u);
  EXPECT_TRUE(libera.pezzi()[1].togli);
  EXPECT_TRUE(libera.inv());
}

TEST(ZonaScelta, JsonRoundTripAndKeyOrder) {
  const ZonaScelta semplice({rett({0, 0}, {10, 10})});
  EXPECT_EQ(dumpJson(semplice.toJson()), R"({"pezzi":[{"f":0,"p":[0.0,0.0,10.0,10.0]}]})");
  EXPECT_EQ(ZonaScelta::fromJson(semplice.toJson()), semplice);

  const ZonaScelta piena(
      {ovale({1.5, 2}, {3, 4}, true), {FormaZona::contorno, {{0, 0}, {1, 0}, {0, 1}}, false}}, true, 2.5);
  EXPECT_EQ(dumpJson(piena.toJson()),
            R"({"inv":true,"bordo":2.5,"pezzi":[{"f":1,"t":true,"p":[1.5,2.0,3.0,4.0]},)"
            R"({"f":2,"p":[0.0,0.0,1.0,0.0,0.0,1.0]}]})");
  const auto letta = ZonaScelta::fromJson(*parseJson(dumpJson(piena.toJson())));
  ASSERT_TRUE(letta);
  EXPECT_EQ(*letta, piena);
}

TEST(ZonaScelta, JsonReaderSkipsBadPiecesAndDefaults) {
  EXPECT_FALSE(ZonaScelta::fromJson(Json::array()));
  EXPECT_FALSE(ZonaScelta::fromJson(Json("x")));
  const auto z = ZonaScelta::fromJson(*parseJson(R"({"inv":"true","bordo":-2,"pezzi":[
      {"f":3,"p":[0,0,1,1]}, {"f":1.5,"p":[0,0,1,1]}, {"f":1.0,"p":[0,0,1,1]}, {"f":-1,"p":[0,0,1,1]},
      {"f":0,"p":[0,0,1]}, {"f":0,"p":[0,"0",1,1]}, {"f":0}, {"f":0,"p":{}}, 7,
      {"f":1,"t":1,"p":[0,0,1,1]}, {"f":2,"t":true,"p":[]}]})"));
  ASSERT_TRUE(z);
  EXPECT_FALSE(z->inv());
  EXPECT_EQ(z->bordo(), 0);
  ASSERT_EQ(z->pezzi().size(), 2u);
  EXPECT_EQ(z->pezzi()[0], ovale({0, 0}, {1, 1}));
  EXPECT_EQ(z->pezzi()[1], (PezzoZona{FormaZona::contorno, {}, true}));
  const auto senza = ZonaScelta::fromJson(*parseJson(R"({"pezzi":"no"})"));
  ASSERT_TRUE(senza);
  EXPECT_TRUE(senza->pezzi().empty());
}

TEST(ZonaScelta, FlatFormOfTheEngine) {
  const ZonaScelta z({ovale({0, 0}, {10, 20})}, false, 4);
  const std::vector<float> attesi{0, 4, 1, 1, 0, 2, 0, 0, 10, 20};
  EXPECT_EQ(z.aNumeri(), attesi);
  EXPECT_EQ(ZonaScelta::daNumeri(z.aNumeri()), z);

  auto lungo = attesi;
  lungo.push_back(0);
  EXPECT_FALSE(ZonaScelta::daNumeri(lungo));
  auto corto = attesi;
  corto.pop_back();
  EXPECT_FALSE(ZonaScelta::daNumeri(corto));

  const ZonaScelta inv({rett({0.1, 0}, {1, 1}, true)}, true, 0);
  const auto numeri = inv.aNumeri();
  EXPECT_EQ(numeri[0], 1.0f);
  EXPECT_EQ(numeri[4], 1.0f);
  EXPECT_EQ(numeri[6], 0.1f);  // single precision
  const auto letta = ZonaScelta::daNumeri(numeri);
  ASSERT_TRUE(letta);
  EXPECT_TRUE(letta->inv());
  EXPECT_TRUE(letta->pezzi()[0].togli);
}

TEST(ZonaScelta, FlatReaderRefusesEveryDamagedLayout) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<double>> rotti{
      {},
      {0, 0},
      {0, 0, 4097},
      {0, 0, -1},
      {0, 0, nan},
      {0, 0, inf},
      {0, 0, 1},
      {0, 0, 1, 0, 0},
      {0, 0, 1, 3, 0, 0},
      {0, 0, 1, -1, 0, 0},
      {0, 0, 1, nan, 0, 0},
      {0, 0, 1, 0, 0, -1},
      {0, 0, 1, 0, 0, nan},
      {0, 0, 1, 0, 0, 1e18, 1, 2},
      {0, 0, 1, 0, 0, 2, 1, 2, 3},
  };
  for (const auto& r : rotti) EXPECT_FALSE(ZonaScelta::daNumeri(r)) << ::testing::PrintToString(r);

  // Counts round half away from zero; flags count from 0.5; a bad edge reads as 0.
  const auto z = ZonaScelta::daNumeri(std::vector<double>{0.5, nan, 0.5, 1.5, 0.49, 0.5, 3, 4});
  ASSERT_TRUE(z);
  EXPECT_TRUE(z->inv());
  EXPECT_EQ(z->bordo(), 0);
  ASSERT_EQ(z->pezzi().size(), 1u);
  EXPECT_EQ(z->pezzi()[0].forma, FormaZona::contorno);
  EXPECT_FALSE(z->pezzi()[0].togli);
  EXPECT_EQ(z->pezzi()[0].punti, (std::vector<QPointF>{{3, 4}}));
  EXPECT_TRUE(ZonaScelta::daNumeri(std::vector<double>{0, 0, 0}));
}

TEST(ZonaSalvata, JsonFormAndLists) {
  const ZonaSalvata s{"Braccio", ZonaScelta({rett({0, 0}, {10, 10})})};
  EXPECT_EQ(dumpJson(s.toJson()), R"({"nome":"Braccio","zona":{"pezzi":[{"f":0,"p":[0.0,0.0,10.0,10.0]}]}})");
  EXPECT_EQ(ZonaSalvata::fromJson(s.toJson()), s);
  EXPECT_FALSE(ZonaSalvata::fromJson(*parseJson(R"({"nome":3,"zona":{"pezzi":[{"f":0,"p":[0,0,10,10]}]}})")));
  EXPECT_FALSE(
      ZonaSalvata::fromJson(*parseJson(R"({"nome":"a","zona":{"pezzi":[{"f":0,"t":true,"p":[0,0,1,1]}]}})")));
  EXPECT_FALSE(ZonaSalvata::fromJson(*parseJson(R"({"nome":"a"})")));
  EXPECT_FALSE(ZonaSalvata::fromJson(Json::array()));

  Json lista = Json::array({s.toJson(), 5, Json::object(), s.toJson()});
  EXPECT_EQ(ZonaSalvata::listaDa(lista).size(), 2u);
  EXPECT_TRUE(ZonaSalvata::listaDa(s.toJson()).empty());
  EXPECT_TRUE(ZonaSalvata::listaDa(Json()).empty());
}

}  // namespace
}  // namespace orv
