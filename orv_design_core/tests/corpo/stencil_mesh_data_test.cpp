#include "orv_design_core/src/corpo/stencil_mesh_data.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(StencilMeshData, FromAMeshSharesItsLists) {
  const MagliaGlbPtr m = MagliaGlb::crea(std::vector<float>(9), std::vector<float>(9), std::vector<float>(6),
                                         {0, 1, 2}, {}, {}, true);
  const StencilMeshData s = magliaComeStencil(*m, 2048, 1024);
  EXPECT_EQ(s.positions, m->positions);
  EXPECT_EQ(s.uvs, m->uvs);
  EXPECT_EQ(s.texWidth, 2048);
  EXPECT_EQ(s.texHeight, 1024);
  const MagliaGlbPtr corta =
      MagliaGlb::crea(std::vector<float>(9), {}, std::vector<float>(5), {0, 1, 2}, {}, {}, true);
  EXPECT_TRUE(magliaComeStencil(*corta, 2048, 2048).uvs->empty());
}

TEST(StencilMeshData, ArraysFromOutsideAreCleaned) {
  const auto indici = [](int triangoli, int cattivi) {
    std::vector<std::int32_t> v;
    for (int t = 0; t < triangoli; ++t) {
      const bool cattivo = t < cattivi;
      v.insert(v.end(), {0, 1, cattivo ? 9 : 2});
    }
    return listaMaglia(std::move(v));
  };
  const auto p = listaMaglia(std::vector<float>(9));
  const struct {
    int triangoli, cattivi;
    std::size_t tenuti;
  } casi[] = {{10, 1, 27}, {9, 1, 0}, {5, 0, 15}};
  for (const auto& c : casi) {
    const StencilMeshData s = magliaCoerente(indici(c.triangoli, c.cattivi), nullptr, p, 64, 32, nullptr);
    EXPECT_EQ(s.indices->size(), c.tenuti) << c.triangoli << " " << c.cattivi;
    EXPECT_EQ(s.texWidth, 32);
    EXPECT_EQ(s.texHeight, 64);
  }
  const StencilMeshData sette =
      magliaCoerente(listaMaglia(std::vector<std::int32_t>{0, 1, 2, 2, 1, 0, 1}),
                     listaMaglia(std::vector<float>(6)), p, 1, 1, listaMaglia(std::vector<float>(6)));
  EXPECT_EQ(*sette.indices, (std::vector<std::int32_t>{0, 1, 2, 2, 1, 0}));
  EXPECT_TRUE(sette.normals->empty());
  EXPECT_FALSE(sette.uvs->empty());
  EXPECT_EQ(sette.positions, p);
}

}  // namespace
}  // namespace orv
