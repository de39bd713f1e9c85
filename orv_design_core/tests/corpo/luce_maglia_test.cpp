#include "orv_design_core/src/corpo/luce_maglia.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "orv_design_core/tests/corpo/corpi_di_prova.h"

namespace orv {
namespace {

TEST(LuceMaglia, GreyOfALightValue) {
  for (const auto& [valore, atteso] : std::vector<std::pair<double, std::uint32_t>>{
           {0.5, 0xFF808080u}, {-1, 0xFF000000u}, {2, 0xFFFFFFFFu}, {0, 0xFF000000u}, {1, 0xFFFFFFFFu}})
    EXPECT_EQ(grigioDellaLuce(valore), atteso) << valore;
}

TEST(LuceMaglia, DefaultLightOnAFacingSurfaceAndTwinsShareOneValue) {
  // Two quads side by side sharing the x = 0 edge by position only (a UV seam), the right
  // one tilted away so its normal differs.
  std::vector<float> pos = {-1, -1, 0, 0, -1, 0,  0, 1, 0,  -1, 1, 0,   // left, flat
                            0,  -1, 0, 1, -1, -1, 1, 1, -1, 0,  1, 0};  // right, tilted
  const auto m = MagliaGlb::crea(pos, {}, std::vector<float>(16, 0.5f), {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7},
                                 std::nullopt, std::nullopt, true);
  const ProiezioneMaglia p = proiettaMaglia({0, 0, 1}, QSizeF(200, 200), *m);
  const std::vector<float> senzaGemelli = luceDeiVertici(p, {});
  EXPECT_NEAR(senzaGemelli[0], 0.942, 1e-6);
  EXPECT_NE(senzaGemelli[1], senzaGemelli[4]);
  const std::vector<float> luce = luceDeiVertici(p, *m->gemelli());
  EXPECT_EQ(luce[1], luce[4]);
  EXPECT_EQ(luce[2], luce[7]);
  for (const float v : luce) {
    EXPECT_GE(v, 0.42f);
    EXPECT_LE(v, 1.0f);
  }
  // A key light straight from the viewer: 0.42 + 0.58 + the fill's share, capped at 1.
  EXPECT_FLOAT_EQ(luceDeiVertici(p, {}, LuceMaglia{0, 0})[0], 1.0f);
  // A key light from behind leaves the ambient and the fill: 0.42 + 0.174 × 0.584.
  EXPECT_NEAR(luceDeiVertici(p, {}, LuceMaglia{M_PI, 0})[0], 0.42 + 0.174 * 0.584, 1e-6);
}

// A grid of 200 × 200 cells (40,401 vertices, 80,000 triangles), flat or bumped: the light and
// the batch are built in pieces, and every vertex and corner must come out as its own.
MagliaGlbPtr grigliaIlluminata(bool bozze) {
  constexpr int kLato = 200;
  std::vector<float> pos, uv;
  std::vector<std::int32_t> idx;
  for (int i = 0; i <= kLato; ++i)
    for (int j = 0; j <= kLato; ++j) {
      const double x = -1 + 2.0 * j / kLato, y = -1 + 2.0 * i / kLato;
      pos.insert(pos.end(),
                 {float(x), float(y), bozze ? float(0.05 * std::sin(9 * x) * std::cos(7 * y)) : 0.0f});
      uv.insert(uv.end(), {float(j) / kLato, float(i) / kLato});
    }
  for (int i = 0; i < kLato; ++i)
    for (int j = 0; j < kLato; ++j) {
      const std::int32_t a = i * (kLato + 1) + j, b = a + 1, c = a + kLato + 1, d = c + 1;
      idx.insert(idx.end(), {a, b, d, a, d, c});
    }
  return MagliaGlb::crea(pos, {}, uv, idx, std::nullopt, std::nullopt, true);
}

TEST(LuceMaglia, ALargeMeshIsLitAndBatchedVertexByVertex) {
  const auto piatta = grigliaIlluminata(false);
  const ProiezioneMaglia p = proiettaMaglia({0, 0, 1}, QSizeF(500, 500), *piatta);
  ASSERT_EQ(p.triangoli.size(), 240000u);
  const std::vector<float> luce = luceDeiVertici(p, *piatta->gemelli());
  for (std::size_t v = 0; v < luce.size(); ++v) ASSERT_NEAR(luce[v], 0.942, 1e-6) << v;

  const auto mossa = grigliaIlluminata(true);
  const ProiezioneMaglia q = proiettaMaglia({0.3, -0.2, 1}, QSizeF(500, 500), *mossa);
  const std::vector<float> valori = luceDeiVertici(q, *mossa->gemelli(), LuceMaglia{0.65, 0.85});
  const VerticiCorpo batch = verticiDelCorpo(LuceMaglia{0.65, 0.85}, *mossa, QSize(64, 32), q);
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->positions.size(), q.triangoli.size());
  ASSERT_GT(q.triangoli.size(), 100000u);
  const std::vector<float>& uv = *mossa->uvs;
  std::set<std::uint32_t> grigi;
  for (std::size_t i = 0; i < q.triangoli.size(); ++i) {
    const auto k = std::size_t(q.triangoli[i]);
    ASSERT_EQ(batch->positions[i], QPointF(q.punti[k * 2], q.punti[k * 2 + 1])) << i;
    ASSERT_EQ(batch->texCoords[i], QPointF(double(uv[k * 2]) * 64, double(uv[k * 2 + 1]) * 32)) << i;
    ASSERT_EQ(batch->colors[i], grigioDellaLuce(valori[k])) << i;
    grigi.insert(batch->colors[i]);
  }
  EXPECT_GT(grigi.size(), 20u);
  // A vertex's light comes from its own triangles alone: lit with only those (in their order),
  // every 131st vertex, from all over the mesh, gets the same value.
  std::vector<std::vector<std::int32_t>> suoi(valori.size());
  for (std::size_t i = 0; i + 2 < q.triangoli.size(); i += 3)
    for (std::size_t k = 0; k < 3; ++k)
      suoi[std::size_t(q.triangoli[i + k])].insert(suoi[std::size_t(q.triangoli[i + k])].end(),
                                                   q.triangoli.begin() + std::ptrdiff_t(i),
                                                   q.triangoli.begin() + std::ptrdiff_t(i + 3));
  for (std::size_t v = 0; v < valori.size(); v += 131) {
    ProiezioneMaglia sola = q;
    sola.triangoli = suoi[v];
    ASSERT_EQ(luceDeiVertici(sola, *mossa->gemelli(), LuceMaglia{0.65, 0.85})[v], valori[v]) << v;
  }
}

TEST(VerticiInCache, BatchNeedsVisibleTrianglesAndUvsAndIsRebuiltOnlyForNewKeys) {
  const auto quad = magliaDiQuadri({{-1, -1, 1, 1, 0, 0, 0, 1, 1}});
  const auto senzaUv = magliaDiQuadri({{-1, -1, 1, 1, 0}}, false);
  const auto proiezione = [](const MagliaGlbPtr& m, CameraMaglia c = {0, 0, 1}) {
    return std::make_shared<const ProiezioneMaglia>(proiettaMaglia(c, QSizeF(100, 100), *m));
  };
  const auto p = proiezione(quad);
  const VerticiCorpo batch = verticiDelCorpo(std::nullopt, *quad, QSize(64, 32), *p);
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->positions.size(), 6u);
  EXPECT_EQ(batch->positions[0], QPointF(5, 95));
  EXPECT_EQ(batch->texCoords[0], QPointF(0, 32));
  EXPECT_EQ(batch->colors[0], grigioDellaLuce(0.942));
  EXPECT_FALSE(verticiDelCorpo(std::nullopt, *senzaUv, QSize(64, 32), *proiezione(senzaUv)));
  EXPECT_FALSE(verticiDelCorpo(std::nullopt, *quad, QSize(64, 32), *proiezione(quad, {M_PI, 0, 1})));

  VerticiInCache cache;
  const VerticiCorpo primo = cache.per(quad, p, QSize(64, 32), std::nullopt);
  EXPECT_EQ(cache.per(quad, p, QSize(64, 32), std::nullopt), primo);
  EXPECT_EQ(cache.costruiti(), 1);
  const auto altroQuad = magliaDiQuadri({{-1, -1, 1, 1, 0}});
  cache.per(altroQuad, p, QSize(64, 32), std::nullopt);
  cache.per(altroQuad, proiezione(quad), QSize(64, 32), std::nullopt);
  cache.per(altroQuad, proiezione(quad), QSize(64, 32), std::nullopt);  // a fresh projection again
  const auto q = proiezione(quad);
  cache.per(quad, q, QSize(64, 32), std::nullopt);
  cache.per(quad, q, QSize(64, 64), std::nullopt);
  cache.per(quad, q, QSize(64, 64), LuceMaglia{0, 0});
  EXPECT_EQ(cache.costruiti(), 7);
  cache.per(quad, q, QSize(64, 64), LuceMaglia{0, 0});
  EXPECT_EQ(cache.costruiti(), 7);
}

// A rebuilt batch takes over the storage of one no one else holds, never of one still held.
TEST(VerticiInCache, ARebuiltBatchIsTheFreshOneAndLeavesAHeldOneAlone) {
  const auto maglia = grigliaIlluminata(true);
  const auto proiezione = [&](CameraMaglia c) {
    return std::make_shared<const ProiezioneMaglia>(proiettaMaglia(c, QSizeF(300, 300), *maglia));
  };
  VerticiInCache cache;
  const auto p1 = proiezione({0.3, -0.2, 1});
  VerticiCorpo tenuto = cache.per(maglia, p1, QSize(64, 32), std::nullopt);
  ASSERT_TRUE(tenuto);
  const CanvasVertices copia = *tenuto;
  // Another turn (other corners), a side view (far fewer), then straight on (more again).
  for (const CameraMaglia c : {CameraMaglia{0.5, 0.1, 1}, CameraMaglia{1.4, 0, 1}, CameraMaglia{0, 0, 1.5}}) {
    const auto p = proiezione(c);
    const VerticiCorpo nuovo = cache.per(maglia, p, QSize(64, 32), LuceMaglia{0.65, 0.85});
    ASSERT_TRUE(nuovo);
    EXPECT_EQ(*nuovo, *verticiDelCorpo(LuceMaglia{0.65, 0.85}, *maglia, QSize(64, 32), *p)) << c.yaw;
  }
  EXPECT_EQ(*tenuto, copia);
}

}  // namespace
}  // namespace orv
