#include "orv_design_core/src/corpo/taglio_maglia.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "orv_design_core/tests/corpo/tubi_di_prova.h"

namespace orv {
namespace {

// A tape of sections at the given heights along y through the origin.
GeometriaMetro metroSu(std::vector<double> altezze) {
  GeometriaMetro g;
  for (double h : altezze) g.sezioni.push_back(SezioneMetro{h, 1, 1, {}});
  return g;
}

std::pair<double, double> altezzeDi(const MagliaGlb& m) {
  double lo = 1e300, hi = -1e300;
  for (std::size_t i = 1; i < m.positions->size(); i += 3) {
    lo = std::min<double>(lo, (*m.positions)[i]);
    hi = std::max<double>(hi, (*m.positions)[i]);
  }
  return {lo, hi};
}

TEST(TaglioMaglia, APartKeepsWholeTrianglesBetweenTheHeightsRenumberedByFirstUse) {
  // Vertices at y 0, 1, 2, 3 and one at y 5; the triangle through y 5 and the one with a
  // corner index out of range are dropped, a vertex exactly at a cut height stays.
  const MagliaGlbPtr m = MagliaGlb::crea(
      {0, 3, 0, 1, 1, 0, 0, 2, 0, 1, 0, 0, 0, 5, 0}, {0, 0, 1, 0, 0, 2},  // normals for two vertices only
      {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, {3, 1, 2, 2, 1, 4, 1, 3, 9, 0, 2, 1},
      QByteArray("png"), QStringLiteral("image/png"), true);
  const MagliaGlbPtr c = tagliaMagliaAllaParte(*m, AsseArto{}, 3, 0);
  ASSERT_EQ(c->triangleCount(), 2u);
  EXPECT_EQ(*c->indices, (std::vector<std::int32_t>{0, 1, 2, 3, 2, 1}));
  // New vertex order: old 3, 1, 2, 0.
  EXPECT_EQ(*c->positions, (std::vector<float>{1, 0, 0, 1, 1, 0, 0, 2, 0, 0, 3, 0}));
  EXPECT_EQ(*c->normals, (std::vector<float>{0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(*c->uvs, (std::vector<float>{0.7f, 0.8f, 0.3f, 0.4f, 0.5f, 0.6f, 0.1f, 0.2f}));
  EXPECT_EQ(c->textureBytes, QByteArray("png"));
  EXPECT_EQ(c->mimeType, QStringLiteral("image/png"));
  EXPECT_TRUE(c->hasUv);
  EXPECT_FALSE(c->haOssa());
  // Short uv list: zeros; heights given the other way round give the same cut.
  const MagliaGlbPtr senzaUv = MagliaGlb::crea(*m->positions, {}, {0.5f}, *m->indices);
  const MagliaGlbPtr d = tagliaMagliaAllaParte(*senzaUv, AsseArto{}, 0, 3);
  EXPECT_EQ(*d->uvs, std::vector<float>(8, 0.0f));
  EXPECT_EQ(*d->normals, std::vector<float>(12, 0.0f));
  EXPECT_EQ(*d->indices, *c->indices);
}

TEST(TaglioMaglia, ZonesBetweenTapeRings) {
  const TuboDiProva t = tuboDiProva({0, 1, 0}, {0, 0, 0}, 10, 1, 1, 16, 11);  // y -5..5, rows every 1
  const MagliaGlbPtr tubo =
      MagliaGlb::crea(t.positions, {}, t.uvs, t.indices, std::nullopt, std::nullopt, true);
  const GeometriaMetro metro = metroSu({-3, 1, 3});
  // The whole limb is the mesh itself.
  EXPECT_EQ(tagliaAllaZona(tubo, metro, 0, 2), tubo);
  EXPECT_EQ(tagliaAllaZona(tubo, metro, 2, 0), tubo);
  // From the mesh's low end to ring 1; either order, and -5 counts as ring 0.
  for (const auto& [a, b] : {std::pair<std::int64_t, std::int64_t>{0, 1}, {1, 0}, {-5, 1}}) {
    const MagliaGlbPtr z = tagliaAllaZona(tubo, metro, a, b);
    ASSERT_TRUE(z) << a << "," << b;
    const auto [lo, hi] = altezzeDi(*z);
    EXPECT_FLOAT_EQ(lo, -5);
    EXPECT_FLOAT_EQ(hi, 1);  // the row at exactly ring 1's height stays
  }
  const MagliaGlbPtr alta = tagliaAllaZona(tubo, metro, 2, 1);
  ASSERT_TRUE(alta);
  EXPECT_EQ(*alta->indices, *tagliaAllaZona(tubo, metro, 1, 2)->indices);
  EXPECT_EQ(altezzeDi(*alta), (std::pair<double, double>{1, 5}));
  // Equal rings, under 2 rings, and a zone between two rows with no whole triangle: none.
  EXPECT_FALSE(tagliaAllaZona(tubo, metro, 1, 1));
  EXPECT_FALSE(tagliaAllaZona(tubo, metroSu({0}), 0, 1));
  EXPECT_FALSE(tagliaAllaZona(tubo, metroSu({-4, 0.2, 0.7, 4}), 1, 2));
  EXPECT_FALSE(tagliaAllaZona(nullptr, metro, 0, 1));
  const auto [basso, alto] = estremiDellaMaglia(*tubo, metro);
  EXPECT_NEAR(basso, -5 - 1e-3 - 1e-9, 1e-9);
  EXPECT_NEAR(alto, 5 + 1e-3 + 1e-9, 1e-9);
}

}  // namespace
}  // namespace orv
