#include "orv_design_core/src/forma_rapida/vincoli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orv {
namespace {

using K = QuickShapeKind;
constexpr double kDeg = std::numbers::pi / 180;

QuickShapeGeometry lineAt(double degrees, double length = 100) {
  return {K::line,
          {{10, 10}, QPointF(10, 10) + QPointF(std::cos(degrees * kDeg), std::sin(degrees * kDeg)) * length},
          2,
          false};
}

TEST(FormaColDitoGiu, LinesSnapTo15Degrees) {
  struct Case {
    double drawn, snapped;
  };
  for (const Case c :
       {Case{37, 30}, Case{38, 45}, Case{-8, 345}, Case{-7, 0}, Case{8, 15}, Case{-172, 195}}) {
    const QuickShapeGeometry g = formaColDitoGiu(lineAt(c.drawn));
    EXPECT_NEAR(angoloLineaGradi(g), c.snapped, 1e-9) << c.drawn;
    EXPECT_EQ(g.controlPoints[0], QPointF(10, 10));
    const QPointF d = g.controlPoints[1] - g.controlPoints[0];
    EXPECT_NEAR(std::hypot(d.x(), d.y()), 100, 1e-9);  // the length stays
  }
  EXPECT_NEAR(angoloLineaGradi(lineAt(37)), 37, 1e-9);
  EXPECT_EQ(angoloLineaGradi({K::line, {{1, 1}}, 2, false}), 0.0);
  const QuickShapeGeometry dot{K::line, {{1, 1}, {1, 1}}, 2, false};
  EXPECT_EQ(formaColDitoGiu(dot), dot);
}

TEST(FormaColDitoGiu, EllipseBecomesCircleRectBecomesSquare) {
  const QuickShapeGeometry ellipse{K::ellipse, {{0, 0}, {0, 40}, {-20, 0}}, 2, true};
  const QuickShapeGeometry circle = formaColDitoGiu(ellipse);
  EXPECT_EQ(circle.kind, K::circle);
  EXPECT_EQ(circle.controlPoints, (std::vector<QPointF>{{0, 0}, {0, 30}}));  // along the major axis
  EXPECT_TRUE(circle.closed);

  const QuickShapeGeometry rect{K::rect, {{0, 0}, {100, 0}, {100, 60}, {0, 60}}, 2, true};
  const QuickShapeGeometry square = formaColDitoGiu(rect);
  EXPECT_EQ(square.kind, K::square);
  EXPECT_EQ(square.controlPoints, (std::vector<QPointF>{{10, -10}, {90, -10}, {90, 70}, {10, 70}}));

  const QuickShapeGeometry triangle{K::triangle, {{0, 0}, {1, 0}, {0, 1}}, 2, true};
  EXPECT_EQ(formaColDitoGiu(triangle), triangle);
  const QuickShapeGeometry flat{K::rect, {{0, 0}, {100, 0}, {100, 0}, {0, 0}}, 2, true};
  EXPECT_EQ(formaColDitoGiu(flat), flat);
}

TEST(LineaAgganciata, SnapsEndsToCentreAndGuides) {
  CanvasSymmetryConfig radial{{100, 100}, false, false, 2, 0.0, false};
  const auto guides = direzioniGuideSimmetria(radial);
  ASSERT_EQ(guides.size(), 2u);
  EXPECT_NEAR(guides[1], std::numbers::pi / 2, 1e-12);
  const CanvasSymmetryConfig vertical{{100, 100}, true, false, 0, 0.0, false};
  EXPECT_EQ(direzioniGuideSimmetria(vertical), (std::vector<double>{std::numbers::pi / 2}));
  EXPECT_TRUE(direzioniGuideSimmetria(CanvasSymmetryConfig{}).empty());

  // One end 10 from the vertical guide, the other 15 from the centre.
  const QuickShapeGeometry line{K::line, {{110, 300}, {115, 100}}, 2, false};
  const QuickShapeGeometry snapped = lineaAgganciata(line, {100, 100}, guides, 18);
  EXPECT_EQ(snapped.controlPoints, (std::vector<QPointF>{{100, 300}, {100, 100}}));
  // Out of reach: unchanged; both ends on the centre: unchanged.
  EXPECT_EQ(lineaAgganciata(line, {100, 100}, guides, 5).controlPoints[0], QPointF(110, 300));
  const QuickShapeGeometry tiny{K::line, {{101, 101}, {99, 102}}, 2, false};
  EXPECT_EQ(lineaAgganciata(tiny, {100, 100}, guides, 18), tiny);
  const QuickShapeGeometry circle{K::circle, {{110, 300}, {115, 100}}, 2, true};
  EXPECT_EQ(lineaAgganciata(circle, {100, 100}, guides, 18), circle);
}

}  // namespace
}  // namespace orv
