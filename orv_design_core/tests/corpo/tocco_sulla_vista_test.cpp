#include "orv_design_core/src/corpo/tocco_sulla_vista.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/corpo/tocco_sul_corpo.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"

namespace orv {
namespace {

// The arm before the torso, straight on in 200 × 200: 90 px a unit about (100, 100).
ToccoSullaVista indiceDiFronte(const MagliaGlbPtr& maglia) {
  const QSizeF vista(200, 200);
  return ToccoSullaVista(
      maglia, std::make_shared<const ProiezioneMaglia>(proiettaMaglia({0, 0, 1}, vista, *maglia)), vista);
}

TEST(ToccoSullaVista, TheNearerSurfaceWinsAndTheBackgroundAndSharedEdgesMapAsTheyShould) {
  const ToccoSullaVista indice = indiceDiFronte(bracioDavantiAlTorso());
  EXPECT_EQ(indice.colonne(), 34);
  EXPECT_EQ(indice.righe(), 34);
  struct Caso {
    const char* dove;
    QPointF punto;
    std::optional<QPointF> uv;
  };
  const Caso casi[] = {
      {"background", {5, 5}, std::nullopt},
      {"outside the grid", {-20, 100}, std::nullopt},
      // The arm (UV right half) lies 0.5 before the torso's middle strip (u 0.2..0.3).
      {"arm over the torso", {100, 100}, QPointF(0.75, 0.5)},
      // The diagonal both triangles of the left strip share, from (10, 190) to (82, 10).
      {"shared edge", {46, 100}, QPointF(0.1, 0.5)},
      {"left strip", {28, 145}, QPointF(0.05, 0.75)},
  };
  for (const Caso& c : casi) {
    const auto uv = indice.uvSotto(c.punto);
    ASSERT_EQ(uv.has_value(), c.uv.has_value()) << c.dove;
    if (!uv) continue;
    EXPECT_NEAR(uv->x(), c.uv->x(), 1e-5) << c.dove;
    EXPECT_NEAR(uv->y(), c.uv->y(), 1e-5) << c.dove;
  }
  EXPECT_EQ(indice.mappa({5, 5, 100, 100, 46}), (std::vector<float>{0, 0, 0, 0.75f, 0.5f, 1}));
}

TEST(ToccoSulCorpo, ThePerspectiveIndexTakesTheNearestSurfaceWithPerspectiveCorrectUvs) {
  // Seen from (0, 0, 5) looking down -z with a 45° field in 200 × 200.
  const CameraProspettica camera{.distanza = 5};
  EXPECT_EQ(camera.posizione(), (std::array<double, 3>{0, 0, 5}));
  // A quad slanted 45° (its right edge nearer), u across it.
  const MagliaGlbPtr obliquo =
      MagliaGlb::crea({-1, -1, -1, 1, -1, 1, 1, 1, 1, -1, 1, -1}, {}, {0, 1, 1, 1, 1, 0, 0, 0},
                      {0, 1, 2, 0, 2, 3}, std::nullopt, std::nullopt, true);
  const ToccoSulCorpo indice(obliquo, camera, QSizeF(200, 200));
  // The centre ray meets it at x = 0: u 0.5, where screen-linear weights would give 0.4.
  const auto centro = indice.uvSotto({100, 100});
  ASSERT_TRUE(centro);
  EXPECT_NEAR(centro->x(), 0.5, 1e-6);
  EXPECT_NEAR(centro->y(), 0.5, 1e-6);
  EXPECT_EQ(indice.mappa({2, 2}), (std::vector<float>{0, 0, 0}));

  // A far quad (u 0..0.5) behind a near one (u 0.5..1), and one behind the eye left out.
  const MagliaGlbPtr due = magliaDiQuadri({{-1, -1, 1, 1, -1, 0, 0, 0.5, 1},
                                           {-0.5, -0.5, 0.5, 0.5, 1, 0.5, 0, 1, 1},
                                           {-3, -3, 3, 3, 6, 0, 0, 0.01, 0.01}});
  const auto vicino = ToccoSulCorpo(due, camera, QSizeF(200, 200)).uvSotto({100, 100});
  ASSERT_TRUE(vicino);
  EXPECT_NEAR(vicino->x(), 0.75, 1e-6);
}

}  // namespace
}  // namespace orv
