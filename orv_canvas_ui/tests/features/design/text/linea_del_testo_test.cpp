#include "orv_canvas_ui/src/features/design/text/linea_del_testo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orv::ui {
namespace {

std::vector<QPointF> straight(int n, double step) {
  std::vector<QPointF> out;
  for (int i = 0; i < n; ++i) out.emplace_back(i * step, 0);
  return out;
}

TEST(LineaDelTesto, AStrokeIsThinnedToSixUnitsAndLongOnesResampledTo64KeepingBothEnds) {
  const std::vector<QPointF> drawn = straight(200, 3);
  const std::vector<QPointF> thin = LineaDelTesto::semplifica(drawn);
  ASSERT_EQ(thin.size(), 64u);
  EXPECT_EQ(thin.front(), drawn.front());
  EXPECT_EQ(thin.back(), drawn.back());
  for (std::size_t i = 1; i < thin.size(); ++i) EXPECT_GE(thin[i].x() - thin[i - 1].x(), 6) << i;

  const std::vector<QPointF> shortLine = LineaDelTesto::semplifica(straight(10, 3));
  EXPECT_EQ(shortLine, (std::vector<QPointF>{{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {27, 0}}))
      << "the last point is kept even when it is closer than 6";
  EXPECT_EQ(LineaDelTesto::semplifica({{4, 4}}), (std::vector<QPointF>{{4, 4}}));
  EXPECT_EQ(LineaDelTesto::semplifica({{4, 4}, {4, 4}}), (std::vector<QPointF>{{4, 4}}));
}

TEST(LineaDelTesto, HandlesStandOnEveryPointUpToSixThenSpreadEvenly) {
  const struct {
    int points;
    std::vector<int> handles;
  } cases[] = {{0, {}}, {1, {}}, {2, {0, 1}}, {6, {0, 1, 2, 3, 4, 5}}, {64, {0, 13, 25, 38, 50, 63}}};
  for (const auto& c : cases) EXPECT_EQ(LineaDelTesto::indiciPallini(c.points), c.handles) << c.points;
}

TEST(LineaDelTesto, BendingMovesTheDraggedPointFullyAndItsNeighboursByAFallingWeight) {
  const std::vector<QPointF> line = straight(64, 10);
  const std::vector<QPointF> bent = LineaDelTesto::tira(line, 32, {0, 30}, 64 / 6.0);
  ASSERT_EQ(bent.size(), line.size());
  EXPECT_DOUBLE_EQ(bent[32].y(), 30);
  int moved = 0;
  for (std::size_t i = 0; i < bent.size(); ++i) {
    EXPECT_EQ(bent[i].x(), line[i].x());
    if (bent[i].y() != 0) ++moved;
  }
  EXPECT_EQ(moved, 21) << "ten points on each side and the dragged one";
  EXPECT_LT(bent[22].y(), 1) << "the farthest moved very little";
  const std::vector<QPointF> four = LineaDelTesto::tira(straight(4, 10), 0, {5, 5}, 4 / 6.0);
  EXPECT_EQ(four[0], QPointF(5, 5));
  EXPECT_EQ(four[1], QPointF(10, 0)) << "a radius below 1 moves only the dragged point";
}

}  // namespace
}  // namespace orv::ui
