#include "orv_design_core/src/corpo/camera_maglia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "orv_design_core/src/corpo/registro_profondita.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"

namespace orv {
namespace {

constexpr CameraMaglia kDiFaccia{0, 0, 1};

TEST(CameraMaglia, FramesTheBoxCentreAndLargestSide) {
  const auto quad = magliaDiQuadri({{-3, -1, 1, 1, 0}});  // centre (-1, 0), largest side 4
  const ProiezioneMaglia p = proiettaMaglia(kDiFaccia, QSizeF(400, 200), *quad);
  ASSERT_EQ(p.punti.size(), 8u);
  EXPECT_DOUBLE_EQ(p.scala, 200 * 0.9 / 4);
  EXPECT_DOUBLE_EQ(p.lato, 4);
  EXPECT_FLOAT_EQ(p.punti[0], 110);  // (-3, -1)
  EXPECT_FLOAT_EQ(p.punti[1], 145);
  EXPECT_FLOAT_EQ(p.punti[2], 290);  // (1, -1): the largest side spans 180 px
  const auto centro = proiettaPunto(kDiFaccia, QSizeF(400, 200), *quad, -1, 0, 0);
  ASSERT_TRUE(centro);
  EXPECT_EQ(*centro, QPointF(200, 100));
  EXPECT_EQ(p.triangoli.size(), 6u);
}

TEST(CameraMaglia, DropsEdgeOnAndBackTrianglesAndOrdersFarToNear) {
  // Near quad first in the file, then a far one, a back-facing one and an edge-on one.
  std::vector<float> pos = {-1, -1, 1,  1, -1, 1,  1, 1,  1,   // near, facing
                            -1, -1, -1, 1, -1, -1, 1, 1,  -1,  // far, facing
                            -1, -1, 0,  1, 1,  0,  1, -1, 0,   // back
                            0,  -1, -1, 0, -1, 1,  0, 1,  0};  // edge-on (x = 0 plane)
  const auto m = MagliaGlb::crea(pos, {}, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 99, -1, 0, 1});
  const ProiezioneMaglia p = proiettaMaglia(kDiFaccia, QSizeF(100, 100), *m);
  EXPECT_EQ(p.triangoli, (std::vector<std::int32_t>{3, 4, 5, 0, 1, 2}));
}

// A mesh large enough to be projected in pieces: 40,000 small triangles, each on its own three
// vertices, in a scrambled file order at five depths, some a float step or two nearer on one
// corner (a mean that rounds to the same float as its level's) and every seventh back-facing.
TEST(CameraMaglia, ALargeMeshIsOrderedFarToNearWithEqualDepthsInFileOrder) {
  constexpr int kTriangoli = 40000;
  std::vector<float> pos;
  std::vector<std::int32_t> idx;
  std::vector<bool> diFaccia;
  std::uint32_t seme = 12345;
  const auto caso = [&seme](std::uint32_t quanti) {
    seme = seme * 1664525u + 1013904223u;
    return (seme >> 8) % quanti;
  };
  for (int t = 0; t < kTriangoli; ++t) {
    const float x = -1 + 2 * float(caso(1000)) / 1000, y = -1 + 2 * float(caso(1000)) / 1000;
    const float z = -0.5f + 0.25f * float(caso(5));
    const float passo = std::nextafter(z, 1.0f) - z;
    const float zVicino = z + passo * float(caso(3));
    const bool faccia = t % 7 != 3;
    const float dy = faccia ? 0.01f : -0.01f;
    pos.insert(pos.end(), {x, y, z, x + 0.01f, y, zVicino, x + 0.01f, y + dy, z});
    idx.insert(idx.end(), {3 * t, 3 * t + 1, 3 * t + 2});
    diFaccia.push_back(faccia);
  }
  // The box's corners as two more (unindexed) vertices, so every level keeps its depth.
  pos.insert(pos.end(), {-1.5f, -1.5f, -1, 1.5f, 1.5f, 1});
  const auto m = MagliaGlb::crea(pos, {}, {}, idx);
  const ProiezioneMaglia p = proiettaMaglia(kDiFaccia, QSizeF(400, 400), *m);
  ASSERT_EQ(p.triangoli.size() % 3, 0u);
  const auto media = [&p](std::size_t i) {
    return (double(p.profondita[p.triangoli[i]]) + double(p.profondita[p.triangoli[i + 1]]) +
            double(p.profondita[p.triangoli[i + 2]])) /
           3;
  };
  std::vector<bool> visto(kTriangoli, false);
  int pareggi = 0;
  for (std::size_t i = 0; i < p.triangoli.size(); i += 3) {
    const std::int32_t t = p.triangoli[i] / 3;
    ASSERT_EQ(p.triangoli[i], 3 * t);
    ASSERT_EQ(p.triangoli[i + 1], 3 * t + 1);
    ASSERT_EQ(p.triangoli[i + 2], 3 * t + 2);
    ASSERT_TRUE(diFaccia[std::size_t(t)]) << t;
    ASSERT_FALSE(visto[std::size_t(t)]) << t;
    visto[std::size_t(t)] = true;
    if (i == 0) continue;
    ASSERT_LE(media(i - 3), media(i)) << i / 3;
    if (media(i - 3) == media(i)) {
      ASSERT_LT(p.triangoli[i - 3], p.triangoli[i]) << i / 3;
      ++pareggi;
    }
  }
  EXPECT_EQ(std::count(visto.begin(), visto.end(), true), std::count(diFaccia.begin(), diFaccia.end(), true));
  EXPECT_GT(pareggi, kTriangoli / 2);
}

TEST(CameraMaglia, TurnZoomAndReuseRules) {
  const CameraMaglia c;
  EXPECT_EQ(c, (CameraMaglia{0.35, -0.15, 1.0}));
  EXPECT_DOUBLE_EQ(c.gira(0, 50).pitch, 1.4);
  EXPECT_DOUBLE_EQ(c.gira(0, -50).pitch, -1.4);
  EXPECT_DOUBLE_EQ(c.gira(100, 0).yaw, 100.35);
  EXPECT_DOUBLE_EQ(c.conZoom(10).zoom, 4.0);
  EXPECT_DOUBLE_EQ(c.conZoom(0.1).zoom, 0.4);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(c.conZoom(nan), c);
  EXPECT_EQ(c.gira(nan, std::numeric_limits<double>::infinity()), c);
  const auto quad = magliaDiQuadri({{-1, -1, 1, 1, 0}});
  const PianoAvvolgimento piano(quad, QSizeF(300, 200), c);
  EXPECT_TRUE(piano.vale(QSizeF(300, 200), c));
  EXPECT_FALSE(piano.vale(QSizeF(300, 201), c));
  EXPECT_FALSE(piano.vale(QSizeF(300, 200), c.gira(2 * M_PI, 0)));
  EXPECT_EQ(piano.proiezione().get(), piano.proiezione().get());
}

TEST(CameraMaglia, UnframableMeshesGiveTheEmptyProjection) {
  const auto uguali = MagliaGlb::crea(std::vector<float>(9, 2.0f), {}, {}, {0, 1, 2});
  const auto duePunti = MagliaGlb::crea({0, 0, 0, 1, 1, 1}, {}, {}, {0, 1, 0});
  const auto quad = magliaDiQuadri({{-1, -1, 1, 1, 0}});
  for (const auto& [maglia, vista] :
       {std::pair{uguali, QSizeF(100, 100)}, std::pair{duePunti, QSizeF(100, 100)},
        std::pair{quad, QSizeF(0, 100)}}) {
    const ProiezioneMaglia p = proiettaMaglia(kDiFaccia, vista, *maglia);
    EXPECT_TRUE(p.punti.empty());
    EXPECT_TRUE(p.triangoli.empty());
    EXPECT_EQ(p.scala, 1.0);
    EXPECT_EQ(p.lato, 0.0);
    EXPECT_EQ(p.camera, CameraMaglia());
    // Two points still frame a single point; only the mesh needs three.
    EXPECT_EQ(proiettaPunto(kDiFaccia, vista, *maglia, 0, 0, 0).has_value(), maglia == duePunti);
  }
}

TEST(RegistroProfondita, GridAndNearestDepth) {
  const auto m = bracioDavantiAlTorso();
  const QSizeF vista(1600, 900);
  const ProiezioneMaglia p = proiettaMaglia(kDiFaccia, vista, *m);
  const RegistroProfondita r = RegistroProfondita::da(p, vista);
  EXPECT_EQ(r.lato, 5);
  EXPECT_EQ(r.colonne, 320);
  EXPECT_EQ(r.righe, 180);
  const double scala = p.scala;
  // Over the arm the arm's depth wins; beside it the torso's; off the body nothing.
  EXPECT_NEAR(*r.profonditaIn(QPointF(800, 450)), 0.25 * scala, 1e-3);
  EXPECT_NEAR(*r.profonditaIn(QPointF(800 + 0.6 * scala, 450)), -0.25 * scala, 1e-3);
  EXPECT_FALSE(r.profonditaIn(QPointF(10, 10)));
  EXPECT_FALSE(r.profonditaIn(QPointF(-10, 450)));
}

// 666,600 stacked triangles that each fill the view would visit every cell of the grid once
// each: the registry's work stays within its budget, with larger cells, and still finds
// the nearest depth; a mesh of small triangles keeps the fine grid.
TEST(RegistroProfondita, StackedViewFillingTrianglesStayWithinTheBudget) {
  const QSizeF vista(1600, 900);
  const auto pila = [](int triangoli, float lato) {
    ProiezioneMaglia p;
    for (int t = 0; t < triangoli; ++t) {
      p.punti.insert(p.punti.end(), {-10, -10, 4000, -10, -10, 4000});
      p.punti.insert(p.punti.end(), {0, 0, lato, 0, 0, lato});
      const float d = float(t % 100);
      p.profondita.insert(p.profondita.end(), {d, d, d, d, d, d});
      for (int k = 0; k < 6; ++k) p.triangoli.push_back(6 * t + k);
    }
    return p;
  };
  constexpr int kTriangoli = 666600 / 2;
  const RegistroProfondita r = RegistroProfondita::da(pila(kTriangoli, 4), vista);
  const std::int64_t budget = RegistroProfondita::kLavoroPerCella * r.colonne * r.righe +
                              RegistroProfondita::kLavoroPerTriangolo * 2 * kTriangoli;
  EXPECT_LE(r.lavoro, budget);
  EXPECT_GT(r.lato, 5);
  EXPECT_NEAR(*r.profonditaIn(QPointF(800, 450)), 99, 1e-6);
  const RegistroProfondita fine = RegistroProfondita::da(pila(20, 4), vista);
  EXPECT_EQ(fine.lato, 5);
  EXPECT_NEAR(*fine.profonditaIn(QPointF(800, 450)), 19, 1e-6);
}

}  // namespace
}  // namespace orv
