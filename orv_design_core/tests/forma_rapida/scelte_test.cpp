#include "orv_design_core/src/forma_rapida/scelte.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_design_core/tests/forma_rapida/tratti_a_mano.h"

namespace orv {
namespace {

using K = QuickShapeKind;

std::vector<K> kinds(const std::vector<QuickShapeGeometry>& choices) {
  std::vector<K> out;
  for (const auto& g : choices) out.push_back(g.kind);
  return out;
}

TEST(ScelteFormaRapida, AlternativesByReading) {
  const auto arcLike = tratti::ovale({0, 0}, 80, 80, 0, std::numbers::pi / 2, 60);
  const auto straight = tratti::lungo({{0, 0}, {100, 0}}, false);
  const auto loop = tratti::giro({0, 0}, 50, 40);
  struct Case {
    const char* name;
    std::vector<QPointF> points;
    QuickShapeGeometry recognised;
    std::vector<K> kinds;
  };
  const std::vector<Case> cases{
      {"line", arcLike, {K::line, {{80, 0}, {0, 80}}, 3, false}, {K::line, K::arc, K::curve}},
      {"collinear line", straight, {K::line, {{0, 0}, {100, 0}}, 3, false}, {K::line, K::curve}},
      {"polyline",
       arcLike,
       {K::polyline, {{80, 0}, {60, 60}, {0, 80}}, 3, false},
       {K::polyline, K::line, K::arc}},
      {"circle", loop, {K::circle, {{0, 0}, {45, 0}}, 3, true}, {K::circle, K::ellipse, K::rect}},
      {"ellipse", loop, {K::ellipse, {{0, 0}, {50, 0}, {0, 40}}, 3, true}, {K::ellipse, K::circle, K::rect}},
      {"square",
       loop,
       {K::square, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 3, true},
       {K::square, K::circle, K::ellipse}},
      {"triangle",
       loop,
       {K::triangle, {{0, 0}, {1, 0}, {0, 1}}, 3, true},
       {K::triangle, K::circle, K::ellipse}},
      {"two points", {{0, 0}, {10, 0}}, {K::line, {{0, 0}, {10, 0}}, 3, false}, {K::line}},
  };
  for (const Case& c : cases) {
    const auto choices = scelteFormaRapida(c.points, c.recognised, 1);
    EXPECT_EQ(kinds(choices), c.kinds) << c.name;
    EXPECT_EQ(choices.front(), c.recognised) << c.name;
    for (const auto& g : choices) EXPECT_EQ(g.strokeWidth, 3) << c.name;
  }
  const auto curve = scelteFormaRapida(arcLike, {K::line, {{80, 0}, {0, 80}}, 3, false}, 1)[2];
  EXPECT_EQ(curve.controlPoints.size(), 8u);
}

TEST(ContornoPulito, OnlyClosedReadingsReplaceTheContour) {
  EXPECT_FALSE(contornoPulito({{0, 0}, {1, 1}}, 0.5, 2));
  EXPECT_FALSE(contornoPulito(tratti::giro({0, 0}, 50, 50), 0, 2));
  EXPECT_FALSE(contornoPulito(tratti::lungo({{0, 0}, {100, 0}}, false), 0.5, 2));
  const auto circle = contornoPulito(tratti::giro({0, 0}, 50, 50), 0.5, 2);
  ASSERT_TRUE(circle);
  EXPECT_GT(circle->size(), 100u);
  const auto triangle = contornoPulito(tratti::lungo({{0, 0}, {100, 0}, {50, 90}}, true), 0.5, 2);
  ASSERT_TRUE(triangle);
  EXPECT_EQ(triangle->size(), 3u);
}

}  // namespace
}  // namespace orv
