#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_design_core/src/canvas/geometry/canvas_transform_math.h"

namespace orv {
namespace {

ImageElement imageAt(QPointF pos, QSizeF size, double rotation = 0) {
  ImageElement image;
  image.position = pos;
  image.size = size;
  image.rotation = rotation;
  return image;
}

TEST(CanvasGestureHandler, HandleRadiiFollowTheScale) {
  const ImageElement image = imageAt({0, 0}, {100, 60});
  const MisureManiglie s2(2);
  // 9 units from the top-left corner: outside the box the grab radius 11 holds, inside
  // the corner radius 5.5 does not and the point falls to the body.
  EXPECT_EQ(hitTestHandle(image, QPointF(-9, 0), s2), HandleType::topLeft);
  EXPECT_EQ(hitTestHandle(image, QPointF(9 / std::sqrt(2.0), 9 / std::sqrt(2.0)), s2), HandleType::body);
  const MisureManiglie s0(0);
  EXPECT_EQ(hitTestHandle(image, QPointF(-13, 0), s0), HandleType::topLeft);
  EXPECT_EQ(hitTestHandle(image, QPointF(50, 30 - 30 - 24), s0), HandleType::rotate);
  EXPECT_EQ(hitTestHandle(image, QPointF(50, 61), s2), HandleType::bottomCenter);
  EXPECT_EQ(hitTestHandle(image, QPointF(103, 30), s2), HandleType::middleRight);
  EXPECT_FALSE(hitTestHandle(image, QPointF(300, 300), s2));
}

TEST(CanvasGestureHandler, HandleOrder) {
  // A tiny image puts every grip within reach: the knob first, then the corners in order.
  const ImageElement tiny = imageAt({0, 0}, {4, 4});
  EXPECT_EQ(hitTestHandle(tiny, QPointF(2, -40), MisureManiglie(1)), HandleType::rotate);
  EXPECT_EQ(hitTestHandle(tiny, QPointF(2, 2), MisureManiglie(1)), HandleType::topLeft);
  // A turned image is tested in its own frame.
  const ImageElement turned = imageAt({0, 0}, {100, 60}, std::numbers::pi / 2);
  EXPECT_EQ(hitTestHandle(turned, QPointF(50 + 30, 30 + 50), MisureManiglie(1)), HandleType::topRight);
}

TEST(CanvasGestureHandler, SymmetryHandles) {
  const QPointF c(100, 100);
  for (double scale : {0.0, -2.0, 1.0}) {
    EXPECT_EQ(hitTestSymmetryHandle(c, QPointF(119, 100), 0, scale), SymmetryHandleType::center);
    EXPECT_EQ(hitTestSymmetryHandle(c, QPointF(184 + 24, 100), 0, scale), SymmetryHandleType::rotate);
    EXPECT_FALSE(hitTestSymmetryHandle(c, QPointF(184 + 25, 100), 0, scale));
  }
  const QPointF handle = symmetryRotateHandlePosition(c, std::numbers::pi / 2, 2);
  EXPECT_NEAR(handle.x(), 100, 1e-12);
  EXPECT_NEAR(handle.y(), 142, 1e-12);
  EXPECT_EQ(symmetryHandleTypeText(SymmetryHandleType::rotate), "SymmetryHandleType.rotate");
}

TEST(CanvasGestureHandler, ImageHits) {
  auto below = std::make_shared<ImageElement>(imageAt({0, 0}, {100, 100}));
  auto lockedTop = std::make_shared<ImageElement>(imageAt({0, 0}, {50, 50}));
  lockedTop->locked = true;
  auto layer = std::make_shared<DesignLayer>();
  layer->images = {below, lockedTop};
  auto hidden = std::make_shared<DesignLayer>();
  hidden->visible = false;
  hidden->images = {std::make_shared<ImageElement>(imageAt({0, 0}, {100, 100}))};
  const std::vector<DesignLayerPtr> layers{layer, hidden};
  EXPECT_EQ(hitTestImage(layers, {10, 10}), below);
  EXPECT_EQ(hitTestImage(layers, {150, 10}), nullptr);
  EXPECT_EQ(hitTestImage(layers, {10, 10}, std::set<QString>{hidden->id}), nullptr);
  EXPECT_EQ(hitTestImage(layers, {10, 10}, std::set<QString>{layer->id}), below);
}

TEST(CanvasGestureHandler, StrokeHits) {
  const auto make = [](std::vector<QPointF> pts, double width) {
    auto s = std::make_shared<DrawStroke>();
    for (QPointF p : pts) s->points.emplace_back(p);
    s->width = width;
    return s;
  };
  auto layer = std::make_shared<DesignLayer>();
  auto thin = make({{0, 0}, {100, 0}}, 1);
  auto thick = make({{0, 100}, {100, 100}}, 20);
  auto dot = make({{300, 300}}, 1);
  auto empty = make({}, 50);
  layer->strokes = {thin, thick, dot, empty};
  const std::vector<DesignLayerPtr> layers{layer};
  EXPECT_EQ(hitTestStroke(layers, {50, 10})->stroke, thin);
  EXPECT_FALSE(hitTestStroke(layers, {50, 10.5}));
  const auto hit = hitTestStroke(layers, {50, 120});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->stroke, thick);
  EXPECT_EQ(hit->strokeIdx, 1);
  EXPECT_EQ(hit->layerIdx, 0);
  EXPECT_FALSE(hitTestStroke(layers, {50, 120.5}));
  EXPECT_EQ(hitTestStroke(layers, {306, 308})->stroke, dot);
  layer->visible = false;
  EXPECT_FALSE(hitTestStroke(layers, {50, 0}));
}

TEST(CanvasTransformMath, RotatedRectAndSegments) {
  const ImageElement image = imageAt({10, 10}, {20, 10});
  EXPECT_TRUE(hitTestRotatedRect(image, {10, 10}));
  EXPECT_FALSE(hitTestRotatedRect(image, {30, 15}));
  EXPECT_FALSE(hitTestRotatedRect(image, {20, 20}));
  const ImageElement turned = imageAt({10, 10}, {20, 10}, std::numbers::pi / 2);
  EXPECT_TRUE(hitTestRotatedRect(turned, {20, 22}));
  EXPECT_FALSE(hitTestRotatedRect(turned, {28, 15}));
  EXPECT_DOUBLE_EQ(distanceSqToSegment({5, 5}, {0, 0}, {10, 0}), 25);
  EXPECT_DOUBLE_EQ(distanceSqToSegment({-3, 4}, {0, 0}, {10, 0}), 25);
  EXPECT_DOUBLE_EQ(distanceSqToSegment({3, 4}, {0, 0}, {0.0001, 0}), 25);
  const MisureManiglie m(2);
  EXPECT_EQ(m.presa(), 11);
  EXPECT_EQ(m.angolo(), 5.5);
  EXPECT_EQ(m.ruota(), 6.5);
  EXPECT_EQ(m.distanzaRuota(), 20);
  EXPECT_EQ(MisureManiglie(0).angolo(), 7);
  EXPECT_EQ(MisureManiglie(0).linea(5), 5);
}

}  // namespace
}  // namespace orv
