#include "orv_design_core/src/corpo/maglia_glb.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv {
namespace {

TEST(MagliaGlb, DerivedPropertiesCountWholeEntries) {
  EXPECT_TRUE(MagliaGlb::crea({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {0, 1})->vuota());
  EXPECT_FALSE(MagliaGlb::crea({0, 0, 0, 1, 0, 0, 0, 1, 0}, {}, {}, {0, 1, 2})->vuota());
  const std::vector<float> p(9, 0.0f);
  EXPECT_TRUE(MagliaGlb::crea(p, {}, std::vector<float>(6), {0, 1, 2}, {}, {}, true)->haTessitura());
  EXPECT_FALSE(MagliaGlb::crea(p, {}, std::vector<float>(7), {0, 1, 2}, {}, {}, true)->haTessitura());
  EXPECT_FALSE(MagliaGlb::crea(p, {}, std::vector<float>(5), {0, 1, 2}, {}, {}, true)->haTessitura());
  EXPECT_FALSE(MagliaGlb::crea(p, {}, std::vector<float>(6), {0, 1, 2}, {}, {}, false)->haTessitura());
  const auto conOssa = [&](std::size_t pesi) {
    MagliaGlb::Extra e;
    e.ossa = {listaMaglia(std::vector<OssoMaglia>(1)), listaMaglia(std::vector<std::int32_t>(12)),
              listaMaglia(std::vector<float>(pesi))};
    return MagliaGlb::crea(p, {}, {}, {0, 1, 2}, {}, {}, false, e);
  };
  EXPECT_TRUE(conOssa(12)->haOssa());
  EXPECT_FALSE(conOssa(11)->haOssa());
}

TEST(MagliaGlb, BoundingBox) {
  const ScatolaMaglia s = ScatolaMaglia::dai({0, 0, 0, 2, 4, 1});
  EXPECT_EQ(s, (ScatolaMaglia{1, 2, 0.5, 4}));
  EXPECT_EQ(ScatolaMaglia::dai({}), ScatolaMaglia{});
  EXPECT_EQ(ScatolaMaglia::dai({1, 2}), ScatolaMaglia{});
  EXPECT_TRUE(std::isnan(ScatolaMaglia::dai({NAN, 0, 0, 1, 1, 1}).centroX));
}

TEST(MagliaGlb, TwinsShareExactPositionBits) {
  // 0 and -0 differ; three vertices at one position all map to the smallest index.
  const std::vector<float> p = {0, 0, 0, -0.0f, 0, 0, 1, 2, 3, 5, 5, 5, 1, 2, 3, 1, 2, 3};
  EXPECT_EQ(gemelliDi(p), (std::vector<std::int32_t>{0, 1, 2, 3, 2, 2}));
  EXPECT_EQ(*MagliaGlb::crea(p, {}, {}, {})->gemelli(), gemelliDi(p));
}

TEST(MagliaGlb, NormalCompletion) {
  const std::vector<float> p = {0, 0, 0, 2, 0, 0, 0, 2, 0, 9, 9, 9};
  const std::vector<std::int32_t> idx = {0, 1, 2, 0, 1, 7};
  // Every normal set, even not of unit length: untouched.
  std::vector<float> tutte = {0, 0, 3, 0, 0, 3, 0, 0, 3, 1, 0, 0};
  completaLeNormali(p, tutte, idx);
  EXPECT_EQ(tutte, (std::vector<float>{0, 0, 3, 0, 0, 3, 0, 0, 3, 1, 0, 0}));
  // One missing: faces added everywhere and all normalised; a triangle naming a vertex
  // past the positions is skipped and an isolated vertex keeps (0, 0, 0).
  std::vector<float> una = {0, 0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0};
  completaLeNormali(p, una, idx);
  EXPECT_EQ(una, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0}));
}

TEST(MagliaGlb, NewPositionsKeepTheBoxAndTwinsAndRecomputeNormals) {
  const MagliaGlbPtr m =
      MagliaGlb::crea({0, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 0, 1, 0, 0}, {}, {0, 1, 2});
  const ScatolaMaglia prima = m->scatola();
  const MagliaGlbPtr mossa = m->conPosizioni(listaMaglia(std::vector<float>{0, 0, 0, 0, 0, 5, 0, 5, 0}));
  EXPECT_EQ(mossa->scatola(), prima);
  EXPECT_EQ(mossa->gemelli(), m->gemelli());
  EXPECT_EQ(*mossa->normals, (std::vector<float>{-1, 0, 0, -1, 0, 0, -1, 0, 0}));
  EXPECT_EQ(mossa->indices, m->indices);
  EXPECT_EQ(mossa->uvs, m->uvs);
}

TEST(MagliaGlb, FacingOfAProjectedMesh) {
  // Two triangles split along a seam (vertices 3 and 4 twin 1 and 2), one facing the viewer
  // and one seen edge on; vertex 6 is used by no triangle.
  const MagliaGlbPtr m = MagliaGlb::crea({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 7, 7, 7}, {},
                                         {}, {0, 1, 2, 3, 5, 4});
  const std::vector<float> vista = {0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 7, 7};
  const std::vector<float> profondita = {0, 0, 0, 0, 0, 0, 0};
  const std::vector<float> f = diFronteDeiVertici(*m, vista, profondita);
  ASSERT_EQ(f.size(), 7u);
  EXPECT_FLOAT_EQ(std::fabs(f[0]), 1.0f);
  EXPECT_EQ(f[1], f[3]);
  EXPECT_EQ(f[2], f[4]);
  EXPECT_EQ(f[6], 1.0f);
  // Turned away: the facing changes sign.
  const std::vector<float> g = diFronteDeiVertici(*m, {0, 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 7, 7}, profondita);
  EXPECT_FLOAT_EQ(g[0], -f[0]);
}

}  // namespace
}  // namespace orv
