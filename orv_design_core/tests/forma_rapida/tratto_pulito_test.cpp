#include "orv_design_core/src/forma_rapida/tratto_pulito.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orv_design_core/tests/forma_rapida/tratti_a_mano.h"

namespace orv {
namespace {

double dist(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

TEST(SenzaSoste, CollapsesRealPausesOnly) {
  // Everything within the radius of the last point: one pause.
  EXPECT_EQ(senzaSoste({{0, 0}, {0.5, 0}, {1, 0}, {0.2, 0}}, 2), (std::vector<QPointF>{{0, 0}, {0.2, 0}}));
  // Too few points, or no radius: as they are, without the non-finite ones.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(senzaSoste({{0, 0}, {nan, 1}, {5, 5}}, 1), (std::vector<QPointF>{{0, 0}, {5, 5}}));
  EXPECT_EQ(senzaSoste({{0, 0}, {1, 0}, {2, 0}}, 0).size(), 3u);

  // A jittering dwell at the end, whose path is far longer than 1.5 radius, collapses
  // into its median point.
  std::vector<QPointF> jitter = tratti::lungo({{0, 0}, {50, 0}}, false, 5);
  for (int i = 0; i < 10; ++i) jitter.push_back({50.0 + (i % 2 ? 0.8 : -0.8), i % 3 ? 0.5 : -0.5});
  const auto collapsed = senzaSoste(jitter, 2);
  EXPECT_LT(collapsed.size(), jitter.size() - 8);
  EXPECT_NEAR(collapsed.back().x(), 50.0, 1.6);

  // A dwell that barely moved keeps its points.
  std::vector<QPointF> still = tratti::lungo({{0, 0}, {50, 0}}, false, 5);
  still.push_back({50.2, 0});
  still.push_back({50.4, 0});
  EXPECT_EQ(senzaSoste(still, 2).size(), still.size());
}

TEST(Ricampiona, EvenSpacingOpenAndClosed) {
  const auto open = ricampiona({{0, 0}, {127, 0}}, 128);
  ASSERT_EQ(open.size(), 128u);
  for (size_t i = 0; i < open.size(); ++i) EXPECT_NEAR(open[i].x(), static_cast<double>(i), 1e-9);
  EXPECT_EQ(open.back(), QPointF(127, 0));

  const auto loop = ricampiona({{0, 0}, {64, 0}}, 128, true);
  ASSERT_EQ(loop.size(), 128u);
  EXPECT_EQ(loop.front(), QPointF(0, 0));
  EXPECT_NE(loop.back(), loop.front());  // the start is never repeated at the end
  EXPECT_NEAR(loop[64].x(), 64.0, 1e-9);
  EXPECT_NEAR(loop[127].x(), 1.0, 1e-9);

  EXPECT_TRUE(ricampiona({}, 5).empty());
  EXPECT_EQ(ricampiona({{3, 3}}, 4), std::vector<QPointF>(4, QPointF(3, 3)));
  EXPECT_EQ(ricampiona({{3, 3}, {3, 3}}, 4), std::vector<QPointF>(4, QPointF(3, 3)));
  EXPECT_DOUBLE_EQ(lunghezzaDelTratto({{0, 0}, {3, 4}}, true), 10.0);
  EXPECT_DOUBLE_EQ(lunghezzaDelTratto({{0, 0}, {3, 4}}), 5.0);
}

TEST(PulisciTratto, ClosesLoopsWhoseEndsMeet) {
  // Two identical points clean to nothing.
  EXPECT_TRUE(pulisciTratto({{4, 4}, {4, 4}}, 8).vuoto());

  const TrattoPulito loop = pulisciTratto(tratti::giro({0, 0}, 50, 50), 1);
  EXPECT_TRUE(loop.chiuso);
  ASSERT_EQ(loop.punti.size(), 128u);
  EXPECT_NEAR(loop.lunghezza, 2 * std::numbers::pi * 50, 1.0);
  EXPECT_GT(dist(loop.punti.front(), loop.punti.back()), 1.0);  // no repeated start

  const TrattoPulito line = pulisciTratto(tratti::lungo({{0, 0}, {100, 0}}, false), 1);
  EXPECT_FALSE(line.chiuso);
  EXPECT_EQ(line.punti.size(), 128u);
  EXPECT_NEAR(line.lunghezza, 100.0, 1e-9);
  EXPECT_NEAR(line.diagonale, 100.0, 1e-9);

  // A loop in the middle of a stroke: its closest end pair lies only 80 samples apart, so
  // the stroke is judged by its raw ends, which are far apart.
  auto looped = tratti::lungo({{-10, 0}, {0, 0}, {20, 0}, {20, -20}, {0, -20}, {0, 0}, {0, 37}}, false);
  EXPECT_FALSE(pulisciTratto(looped, 1).chiuso);

  // The closing gap is a share of the perimeter: 40 of 400.
  const auto gapped = tratti::lungo({{40, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, false);
  EXPECT_FALSE(pulisciTratto(gapped, 1, 0.07).chiuso);
  EXPECT_TRUE(pulisciTratto(gapped, 1, 0.17).chiuso);
}

}  // namespace
}  // namespace orv
