#include "orv_design_core/src/corpo/articola_interno.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

using Matrice = ArticolaInterno::Matrice;

Matrice spostata(double x, double y, double z) {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

struct Osso {
  const char* nome;
  std::int64_t genitore;
  Matrice mondo;
};

// A skinned triangle whose bones are the given ones (every vertex on bone 0).
MagliaGlbPtr conOssa(const std::vector<Osso>& ossa) {
  MagliaGlb::Extra e;
  std::vector<OssoMaglia> lista;
  for (const Osso& o : ossa)
    lista.push_back({o.nome, o.genitore, {o.mondo[12], o.mondo[13], o.mondo[14]}, o.mondo});
  e.ossa = {listaMaglia(std::move(lista)), listaMaglia(std::vector<std::int32_t>(12, 0)),
            listaMaglia(std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})};
  return MagliaGlb::crea({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {0, 1, 2}, {}, {}, false, e);
}

// A shoulder at (0, 1, 0) with the elbow 1 below it and a free bone below that.
MagliaGlbPtr braccio() {
  return conOssa({{"l_shoulder", -1, spostata(0, 1, 0)},
                  {"l_elbow", 0, spostata(0, 0, 0)},
                  {"dito", 1, spostata(0, -1, 0)}});
}

TEST(ArticolaInterno, JointsTurnWithinTheirBonesLimitsAtTheDragFactor) {
  ArticolaInterno a(braccio());
  struct Caso {
    const char* osso;
    std::size_t i;
    double dx, dy, bend, twist;
  };
  // 100 px right twists by +1.2, 100 px down bends by -1.2, within each bone's limits.
  const Caso casi[] = {{"dito", 2, 100, 0, 0, 1.2},
                       {"dito", 2, 0, 100, -1.2, 1.2},
                       {"dito", 2, 1000, -1000, 1.45, 1.45},
                       {"l_elbow", 1, 1000, -1000, 2.4, 0.1},
                       {"l_elbow", 1, -5000, 5000, -0.15, -0.1},
                       {"nessuno", 0, 100, 100, 0, 0}};
  for (const Caso& c : casi) {
    a.ruota(c.osso, c.dx, c.dy);
    EXPECT_NEAR(a.bend(c.i), c.bend, 1e-12) << c.osso << " " << c.dx << " " << c.dy;
    EXPECT_NEAR(a.twist(c.i), c.twist, 1e-12) << c.osso << " " << c.dx << " " << c.dy;
  }
  a.ruota("dito", std::nan(""), 10);
  EXPECT_NEAR(a.bend(2), 1.45, 1e-12) << "a movement that is not a number moves nothing";
}

TEST(ArticolaInterno, AtRestThePoseIsEmptyAndABentElbowMovesWhatHangsBelowIt) {
  ArticolaInterno a(braccio());
  EXPECT_TRUE(a.posa().identita());
  const auto riposo = a.giunture();
  ASSERT_EQ(riposo.size(), 3u);
  EXPECT_EQ(riposo[2].nome, "dito");
  EXPECT_NEAR(riposo[2].y, -1, 1e-12);
  // A quarter turn about X at the elbow swings the hanging bone from -y to +z... or -z.
  a.ruota("l_elbow", 0, -std::numbers::pi / 2 / ArticolaInterno::kTrascinamento);
  const auto piegato = a.giunture();
  EXPECT_NEAR(piegato[1].y, 0, 1e-12) << "the elbow itself stays";
  EXPECT_NEAR(piegato[2].y, 0, 1e-9);
  EXPECT_NEAR(std::abs(piegato[2].z), 1, 1e-9);
  const PosaCorpo posa = a.posa();
  EXPECT_FALSE(posa.identita());
  EXPECT_EQ(posa["l_shoulder"], nullptr) << "the bones at rest leave the pose";
  EXPECT_NE(posa["dito"], nullptr);
  a.azzera();
  EXPECT_TRUE(a.posa().identita());
}

TEST(ArticolaInterno, BrokenSkeletonsNeitherFailNorRecurse) {
  // A parent out of range is a root; a bone that is its own parent, or a ring, stops.
  ArticolaInterno strani(conOssa({{"a", 7, spostata(1, 0, 0)},
                                  {"b", 1, spostata(0, 2, 0)},
                                  {"c", 3, spostata(0, 0, 3)},
                                  {"d", 2, spostata(0, 0, 4)}}));
  const auto g = strani.giunture();
  ASSERT_EQ(g.size(), 4u);
  EXPECT_NEAR(g[0].x, 1, 1e-12);
  for (const auto& j : g) EXPECT_TRUE(std::isfinite(j.x + j.y + j.z)) << j.nome.toStdString();

  // A chain of 100,000 joints: the world matrices take no stack per parent step.
  std::vector<Osso> catena;
  for (int i = 0; i < 100'000; ++i) catena.push_back({"osso", i - 1, spostata(0, -0.001 * i, 0)});
  ArticolaInterno lunga(conOssa(catena));
  const auto fondo = lunga.giunture();
  ASSERT_EQ(fondo.size(), 100'000u);
  EXPECT_NEAR(fondo.back().y, -99.999, 1e-6);
}

TEST(ArticolaInterno, MatrixHelpers) {
  const Matrice m = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
  const Matrice prodotto = ArticolaInterno::_per(m, ArticolaInterno::_inversa(m));
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(prodotto[i], ArticolaInterno::_identita()[i], 1e-12) << i;
  EXPECT_EQ(ArticolaInterno::_inversa(Matrice{}), ArticolaInterno::_identita()) << "singular";
  EXPECT_EQ(ArticolaInterno::_giro(0, 0.0), ArticolaInterno::_identita());
  // About X by a quarter: y goes to z; about Y: z goes to x.
  const Matrice x = ArticolaInterno::_giro(0, std::numbers::pi / 2),
                y = ArticolaInterno::_giro(1, std::numbers::pi / 2);
  EXPECT_NEAR(x[6], 1, 1e-12);
  EXPECT_NEAR(y[8], 1, 1e-12);
}

}  // namespace
}  // namespace orv
