#include "orv_design_core/src/forma_rapida/shape_recognizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

using K = QuickShapeKind;

TEST(ShapeRecognizerSampling, LineSamples) {
  EXPECT_EQ(ShapeRecognizer::_lineSamples({0, 0}, {1, 0}, 2), (std::vector<QPointF>{{0, 0}, {1, 0}}));
  const auto pts = ShapeRecognizer::_lineSamples({0, 0}, {10, 0}, 3);
  ASSERT_EQ(pts.size(), 5u);  // ceil(10 / 3) = 4 steps
  EXPECT_DOUBLE_EQ(pts[1].x(), 2.5);
  EXPECT_EQ(ShapeRecognizer::_lineSamples({0, 0}, {2, 0}, 2).size(), 3u);  // at least 2 steps
}

TEST(ShapeRecognizerSampling, CircleAndEllipse) {
  const QuickShapeGeometry circle{K::circle, {{0, 0}, {10, 0}}, 2, true};
  const auto c = ShapeRecognizer::sampleStrokePoints(circle, 1.5);
  EXPECT_EQ(c.size(), static_cast<size_t>(std::ceil(2 * std::numbers::pi * 10 / 1.5)));
  EXPECT_EQ(c.front(), QPointF(10, 0));
  for (QPointF p : c) EXPECT_NEAR(len(p), 10.0, 1e-9);
  EXPECT_EQ(ShapeRecognizer::sampleStrokePoints({K::circle, {{0, 0}, {0.5, 0}}, 2, true}, 1.5).size(), 12u);
  EXPECT_EQ(ShapeRecognizer::sampleStrokePoints({K::circle, {{0, 0}, {1, 0}}, 2, true}, 1).size(), 12u);
  EXPECT_EQ(ShapeRecognizer::sampleStrokePoints({K::circle, {{0, 0}}, 2, true}, 1.5).size(), 1u);
  for (double bad : {0.0, -1.0, std::nan("")}) {
    EXPECT_EQ(ShapeRecognizer::sampleStrokePoints(circle, bad), circle.controlPoints);
  }

  const auto e = ShapeRecognizer::sampleStrokePoints({K::ellipse, {{0, 0}, {1, 0}, {0, 1}}, 2, true}, 100);
  EXPECT_EQ(e.size(), 16u);
  EXPECT_EQ(ShapeRecognizer::sampleStrokePoints({K::ellipse, {{0, 0}, {1, 0}}, 2, true}, 1).size(), 2u);
}

TEST(ShapeRecognizerSampling, PolygonsAndPolylines) {
  const std::vector<QPointF> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const auto closed = ShapeRecognizer::sampleStrokePoints({K::rect, square, 2, true}, 5);
  EXPECT_EQ(closed.size(), 12u);  // 4 sides of 3 points, shared corners twice
  EXPECT_EQ(closed.back(), QPointF(0, 0));
  const auto open = ShapeRecognizer::sampleStrokePoints({K::polygon, square, 2, false}, 5);
  EXPECT_EQ(open.size(), 9u);
  const auto poly = ShapeRecognizer::sampleStrokePoints({K::polyline, square, 2, true}, 5);
  EXPECT_EQ(poly.size(), 5u);
  EXPECT_EQ(poly.back(), square.front());
  EXPECT_EQ(ShapeRecognizer::sampleStrokePoints({K::polyline, {{0, 0}, {1, 1}}, 2, true}, 5).size(), 2u);
}

TEST(ShapeRecognizerSampling, ArcAndCurve) {
  const auto arc = ShapeRecognizer::sampleStrokePoints({K::arc, {{10, 0}, {0, 10}, {-10, 0}}, 2, false}, 1);
  EXPECT_EQ(arc.front(), QPointF(10, 0));
  EXPECT_NEAR(arc.back().x(), -10.0, 1e-9);
  EXPECT_NEAR(arc[arc.size() / 2].y(), 10.0, 1e-6);  // runs through the middle point
  const auto reversed =
      ShapeRecognizer::sampleStrokePoints({K::arc, {{10, 0}, {0, -10}, {-10, 0}}, 2, false}, 1);
  EXPECT_NEAR(reversed[reversed.size() / 2].y(), -10.0, 1e-6);
  const auto collinear =
      ShapeRecognizer::sampleStrokePoints({K::arc, {{0, 0}, {5, 0}, {10, 0}}, 2, false}, 5);
  EXPECT_EQ(collinear.size(), 5u);

  const std::vector<QPointF> guide{{0, 0}, {10, 5}, {20, 0}, {30, 5}};
  const auto curve = ShapeRecognizer::sampleStrokePoints({K::curve, guide, 2, false}, 1);
  EXPECT_EQ(curve.front(), guide.front());
  EXPECT_EQ(curve.back(), guide.back());
  for (QPointF g : guide) {
    double best = 1e9;
    for (QPointF p : curve) best = std::min(best, len(p - g));
    EXPECT_LT(best, 1e-9);  // passes through every guide point
  }
  EXPECT_EQ(ShapeRecognizer::sampleStrokePoints({K::curve, {{0, 0}}, 2, false}, 1).size(), 1u);
  // A tiny step on a huge outline stays finite.
  EXPECT_LE(ShapeRecognizer::sampleStrokePoints({K::circle, {{0, 0}, {1e9, 0}}, 2, true}, 1e-9).size(),
            size_t{1} << 20);
}

}  // namespace
}  // namespace orv
