#include "orv_design_core/src/corpo/analisi_arto.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

#include "orv_design_core/tests/corpo/tubi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

StencilMeshData comeMaglia(const TuboDiProva& t) {
  StencilMeshData m;
  m.positions = listaMaglia(t.positions);
  m.uvs = listaMaglia(t.uvs);
  m.indices = listaMaglia(t.indices);
  return m;
}

// Random directions, each pointing into a different octant.
std::vector<std::array<double, 3>> direzioniACaso() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> c(0.1, 1.0);
  std::vector<std::array<double, 3>> out;
  for (int i = 0; i < 8; ++i)
    out.push_back(
        unitario({(i & 1 ? -1 : 1) * c(rng), (i & 2 ? -1 : 1) * c(rng), (i & 4 ? -1 : 1) * c(rng)}));
  return out;
}

TEST(AnalisiArto, CylinderAlongAnyDirectionGivesItsAxisAnd24RingsOfItsGirth) {
  for (const auto& d : direzioniACaso()) {
    const double r = 1.5;
    const AnalisiArto a =
        testing::waitTask(analizzaArtoFuoriDalFilo(comeMaglia(tuboDiProva(d, {3, -2, 5}, 12, r, r))));
    int k = 0;
    for (int i = 1; i < 3; ++i)
      if (std::abs(d[i]) > std::abs(d[k])) k = i;
    const double segno = d[k] < 0 ? -1 : 1;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.asse.direzione[i], segno * d[i], 1e-6) << i;
    EXPECT_GT(a.asse.direzione[k], 0);
    EXPECT_NEAR(a.asse.origine[0], 3, 1e-4);
    EXPECT_NEAR(a.asse.origine[2], 5, 1e-4);
    ASSERT_EQ(a.anelli.size(), 24u);
    // 2% of the 12-unit span in from each end.
    EXPECT_NEAR(a.anelli.front().altezza, -6 + 0.24, 1e-4);
    EXPECT_NEAR(a.anelli.back().altezza, 6 - 0.24, 1e-4);
    for (const AnelloArto& anello : a.anelli) EXPECT_NEAR(anello.giro, 2 * std::numbers::pi * r, 0.01);
    EXPECT_FALSE(a.vuota());
  }
}

TEST(AnalisiArto, AxisFallsBackWhenTrianglesCannotTellIt) {
  const TuboDiProva t = tuboDiProva(unitario({1, 2, 0}), {0, 0, 0}, 10, 1, 1);
  // Under 3 vertices: the default axis.
  const std::vector<float> due(t.positions.begin(), t.positions.begin() + 6);
  EXPECT_EQ(stimaAsseArto(due, {0, 1, 1}), AsseArto{});
  // No indices, or only degenerate triangles: the vertex covariance still finds the tube.
  for (const std::vector<std::int32_t>& idx :
       {std::vector<std::int32_t>{}, std::vector<std::int32_t>{0, 0, 1, 2, 2, 2}}) {
    const AsseArto a = stimaAsseArto(t.positions, idx);
    EXPECT_NEAR(a.direzione[1], 2 / std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(a.direzione[0], 1 / std::sqrt(5.0), 1e-6);
  }
  // Every vertex in one point: no covariance either, so (0, 1, 0) about it.
  const AsseArto punto = stimaAsseArto({1, 2, 3, 1, 2, 3, 1, 2, 3}, {});
  EXPECT_EQ(punto.direzione, (Vettore3{0, 1, 0}));
  EXPECT_EQ(punto.origine, (Vettore3{1, 2, 3}));
}

TEST(AnalisiArto, MeshFlatAlongItsAxisIsAnEmptyAnalysis) {
  StencilMeshData m;
  m.positions = listaMaglia(std::vector<float>{1, 2, 3, 1, 2, 3, 1, 2, 3});
  m.indices = listaMaglia(std::vector<std::int32_t>{0, 1, 2});
  const AnalisiArto a = analizzaArto(m);
  EXPECT_TRUE(a.anelli.empty());
  EXPECT_TRUE(a.profilo.punti.empty());
  EXPECT_TRUE(a.vuota());
  EXPECT_TRUE(analizzaArto(StencilMeshData{}).vuota());
  EXPECT_EQ(estremiLungoAsse({}, AsseArto{}), (std::pair<double, double>{0, 0}));
}

TEST(AnalisiArto, CutCountsOneSegmentPerTriangleAndSkipsBadIndices) {
  const AsseArto asse;  // heights are y
  // The plane y = 0 through vertex 1: edges (0,1) and (1,2) both meet it there, so the
  // first two points coincide and the triangle adds nothing, though (2,0) crosses too.
  const std::vector<float> p{0, -1, 0, 1, 0, 0, 0, 1, 1};
  EXPECT_DOUBLE_EQ(perimetroAllAltezza(p, {0, 1, 2}, asse, 0), 0);
  // Through vertex 0 of the same triangle turned: (0,1) meets it at the vertex, (1,2) across.
  EXPECT_NEAR(perimetroAllAltezza(p, {1, 2, 0}, asse, 0), std::hypot(1, 0, 0.5), 1e-12);
  // A triangle naming a vertex that does not exist adds nothing.
  EXPECT_NEAR(perimetroAllAltezza(p, {1, 2, 0, 0, 1, 7, -1, 1, 2}, asse, 0), std::hypot(1, 0, 0.5), 1e-12);
  const TuboDiProva t = tuboDiProva({0, 1, 0}, {0, 0, 0}, 4, 1, 1);
  std::vector<std::int32_t> sporchi = t.indices;
  sporchi.insert(sporchi.end(), {0, 1, 99999, 0, -4, 2});
  EXPECT_EQ(anelliDellArto(t.positions, sporchi, asse), anelliDellArto(t.positions, t.indices, asse));
}

TEST(AnalisiArto, ProfileRunsFromTheHighestRingToTheLowest) {
  const double g = 2 * std::numbers::pi;
  const ProfiloArto due = profiloArto({{0, 2 * g}, {1, g}});
  ASSERT_EQ(due.punti.size(), 2u);
  EXPECT_EQ(due.punti[0], QPointF(0.25, 0));  // the highest ring, half the widest radius
  EXPECT_EQ(due.punti[1], QPointF(0, 1));     // the widest touches x = 0
  EXPECT_TRUE(profiloArto({{0, g}}).vuoto());
  const ProfiloArto tre = profiloArto({{0, g}, {5, g}, {2, 4 * g}});
  EXPECT_EQ(tre.punti, (std::vector<QPointF>{{0.375, 0}, {0, 0.5}, {0.375, 1}}));
}

}  // namespace
}  // namespace orv
