#include "orv_design_core/src/gpu/corpo/atlante_isole.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace orv {
namespace {

// Separate triangles, one per entry of `uv` (three uv corners each).
MagliaGlbPtr triangoli(const std::vector<std::array<float, 6>>& uv) {
  std::vector<float> uvs;
  std::vector<std::int32_t> idx;
  for (const auto& t : uv) {
    for (int k = 0; k < 3; ++k) idx.push_back(std::int32_t(idx.size()));
    uvs.insert(uvs.end(), t.begin(), t.end());
  }
  return MagliaGlb::crea(std::vector<float>(uvs.size() / 2 * 3), {}, uvs, idx, {}, {}, true);
}

int isoleDi(const MagliaGlbPtr& m) {
  const auto a = AtlanteIsole::di(*m);
  if (!a) return -1;
  int massimo = 0;
  for (const std::uint8_t i : a->isoleDeiTriangoli()) massimo = std::max(massimo, int(i));
  return massimo;
}

TEST(AtlanteIsole, TextureCoordinatesWeldIntoIslands) {
  const float d = std::ldexp(1.0f, -19);
  // Two triangles sharing an edge by vertex index, by equal coordinates, and by coordinates
  // a 2^-19 apart.
  const MagliaGlbPtr condivisi =
      MagliaGlb::crea(std::vector<float>(12), {}, {0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.3f, 0.3f, 0.3f},
                      {0, 1, 2, 1, 3, 2}, {}, {}, true);
  EXPECT_EQ(isoleDi(condivisi), 1);
  EXPECT_EQ(isoleDi(triangoli({{0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.3f}, {0.3f, 0.1f, 0.3f, 0.3f, 0.1f, 0.3f}})),
            1);
  EXPECT_EQ(isoleDi(triangoli(
                {{0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.3f}, {0.3f + d, 0.1f, 0.3f, 0.3f, 0.1f + d, 0.3f}})),
            2);
  // Far coordinates and coordinates that are not numbers weld only with their equals.
  EXPECT_EQ(isoleDi(triangoli(
                {{0, 4, 0.5f, 0.5f, 0.6f, 0.5f}, {std::ldexp(1.0f, -20), 0, 0.2f, 0.2f, 0.3f, 0.2f}})),
            2);
  EXPECT_EQ(isoleDi(triangoli({{NAN, NAN, 0.5f, 0.5f, 0.6f, 0.5f}, {NAN, NAN, 0.2f, 0.2f, 0.3f, 0.2f}})), 2);
}

TEST(AtlanteIsole, AtMost254Islands) {
  std::vector<std::array<float, 6>> uv;
  for (int i = 0; i < 255; ++i) {
    const float u = float(i % 16) / 16, v = float(i / 16) / 16;
    uv.push_back({u, v, u + 0.01f, v, u, v + 0.01f});
  }
  const MagliaGlbPtr troppe = triangoli(uv);
  EXPECT_EQ(AtlanteIsole::di(*troppe), nullptr);
  EXPECT_EQ(AtlanteIsole::di(*troppe), nullptr);
  uv.pop_back();
  const MagliaGlbPtr giuste = triangoli(uv);
  const auto a = AtlanteIsole::di(*giuste);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(AtlanteIsole::di(*giuste), a);
  EXPECT_EQ(a->isolaIn({0.001, 0.001}), 1);
  EXPECT_EQ(a->isolaIn({13.0 / 16 + 0.001, 15.0 / 16 + 0.001}), 254);
}

TEST(AtlanteIsole, PointAndDiscQueries) {
  // A large island on the left, a small one beside it on the right whose cells touch its
  // edge.
  const MagliaGlbPtr m = triangoli({{0, 0, 0.5f, 0, 0, 1}, {0.5005f, 0, 1, 0, 0.5005f, 0.5f}});
  const auto a = AtlanteIsole::di(*m);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->isolaIn({0.1, 0.1}), 1);
  EXPECT_EQ(a->isolaIn({0.7, 0.1}), 2);
  EXPECT_EQ(a->isolaIn({0.5, 0.0}), 255);
  EXPECT_EQ(a->isolaIn({1.0, 0.0}), 0);
  EXPECT_EQ(a->isolaIn({-0.001, 0.1}), 0);
  EXPECT_TRUE(a->soloSu({0.1, 0.1}, 1, 0.02));
  EXPECT_FALSE(a->soloSu({0.1, 0.1}, 1, 0.1));     // R = 51.95 cells: past 32
  EXPECT_FALSE(a->soloSu({0.49, 0.01}, 1, 0.02));  // reaches the shared cells
  // A tiny island inside the large one's cells leaves only shared (255) cells there.
  const auto dentro =
      AtlanteIsole::di(*triangoli({{0, 0, 0.5f, 0, 0, 1}, {0.1f, 0.1f, 0.101f, 0.1f, 0.1f, 0.101f}}));
  ASSERT_NE(dentro, nullptr);
  EXPECT_EQ(dentro->isolaIn({0.1, 0.1}), 255);
  EXPECT_TRUE(dentro->soloSu({0.2, 0.1}, 1, 0.01));
  EXPECT_FALSE(dentro->soloSu({0.11, 0.1}, 1, 0.01));
  EXPECT_FALSE(a->soloSu({0.1, 0.1}, 0, 0.01));
  EXPECT_FALSE(a->soloSu({0.1, 0.1}, 255, 0.01));
}

TEST(AtlanteIsole, ADegenerateTriangleMarksItsGrownBox) {
  const auto a = AtlanteIsole::di(*triangoli({{0.1f, 0.1f, 0.2f, 0.1f, 0.15f, 0.1f}}));
  ASSERT_NE(a, nullptr);
  // Corners at x 51.2 .. 102.4 and y 51.2 in cells: columns 50..103 and rows 50..51.
  EXPECT_EQ(a->isolaIn({50.5 / 512, 50.5 / 512}), 1);
  EXPECT_EQ(a->isolaIn({103.5 / 512, 51.5 / 512}), 1);
  EXPECT_EQ(a->isolaIn({104.5 / 512, 51.5 / 512}), 0);
  EXPECT_EQ(a->isolaIn({60.5 / 512, 52.5 / 512}), 0);
}

TEST(AtlanteIsole, OutlinesAreCachedPerIslandAndMask) {
  const MagliaGlbPtr m =
      triangoli({{0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.5f}, {0.7f, 0.7f, 0.8f, 0.7f, 0.7f, 0.8f}});
  const auto a = AtlanteIsole::di(*m);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->contorno(0), nullptr);
  const auto c = a->contorno(1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(a->contorno(1), c);
  EXPECT_EQ(c->fillRule(), Qt::OddEvenFill);
  const QRectF box = c->boundingRect();
  EXPECT_NEAR(box.left(), 512, 1.5);
  EXPECT_NEAR(box.right(), 1024, 1.5);
  EXPECT_TRUE(c->contains(QPointF(600, 600)));
  EXPECT_FALSE(c->contains(QPointF(1000, 1000)));
  const AtlanteIsole::Maschera soloLaSeconda =
      std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0, 1});
  const auto vuoto = a->contorno(1, soloLaSeconda);
  ASSERT_NE(vuoto, nullptr);
  EXPECT_TRUE(vuoto->isEmpty());
  EXPECT_EQ(a->contorno(1, soloLaSeconda), vuoto);
  EXPECT_NE(a->contorno(2, soloLaSeconda), nullptr);
  EXPECT_FALSE(a->contorno(2, soloLaSeconda)->isEmpty());
}

// Triangles that each cover the whole texture cost the whole grid each: the atlas and an
// outline count that work before doing it, so 2,000 of them have no atlas, and a few of
// them an outline traced from the atlas's own grid, within one grid of work.
TEST(AtlanteIsole, TrianglesPilingOnTheTextureStayWithinTheWork) {
  const std::array<float, 6> tutto = {-0.5f, -0.5f, 2.5f, -0.5f, -0.5f, 2.5f};
  EXPECT_EQ(AtlanteIsole::di(*triangoli(std::vector<std::array<float, 6>>(2000, tutto))), nullptr);

  const MagliaGlbPtr pochi = triangoli(std::vector<std::array<float, 6>>(6, tutto));
  const auto a = AtlanteIsole::di(*pochi);
  ASSERT_NE(a, nullptr);
  constexpr std::int64_t kGriglia = std::int64_t(AtlanteIsole::kLato) * AtlanteIsole::kLato;
  EXPECT_LE(a->lavoro(), AtlanteIsole::kStratiGriglia * kGriglia + AtlanteIsole::kLavoroPerTriangolo * 6);
  EXPECT_EQ(a->isolaIn(QPointF(0.5, 0.5)), 1);
  const std::int64_t prima = a->lavoro();
  const auto contorno = a->contorno(1);
  ASSERT_NE(contorno, nullptr);
  EXPECT_LE(a->lavoro() - prima, kGriglia);
  EXPECT_EQ(contorno->boundingRect(), QRectF(0, 0, AtlanteIsole::kLatoContorno, AtlanteIsole::kLatoContorno));

  // A triangle of ordinary size is traced at 2048 texels, visiting only its own box.
  const MagliaGlbPtr uno = triangoli({{0.25f, 0.25f, 0.5f, 0.25f, 0.25f, 0.5f}});
  const auto b = AtlanteIsole::di(*uno);
  ASSERT_NE(b, nullptr);
  const std::int64_t primaDiB = b->lavoro();
  const QRectF box = b->contorno(1)->boundingRect();
  EXPECT_NEAR(box.left(), 512, 1.5);
  EXPECT_NEAR(box.right(), 1024, 1.5);
  EXPECT_LE(b->lavoro() - primaDiB, 516 * 516);
}

}  // namespace
}  // namespace orv
