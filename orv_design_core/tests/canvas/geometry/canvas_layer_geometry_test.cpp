#include "orv_design_core/src/canvas/geometry/canvas_layer_geometry.h"

#include <gtest/gtest.h>

#include <numbers>

#include "orv_design_core/src/canvas/geometry/graphics_pipeline_optimizer.h"
#include "orv_design_core/src/canvas/geometry/layer_content_bounds.h"
#include "orv_design_core/tests/canvas/canvas_test_support.h"

namespace orv {
namespace {

const QSizeF kCanvas(1000, 1000);

DrawStrokePtr stroke(std::vector<QPointF> points, double width = 2) {
  auto s = std::make_shared<DrawStroke>();
  for (QPointF p : points) s->points.emplace_back(p);
  s->width = width;
  return s;
}

MachineStrokePtr machine(QPointF at, double r) {
  MachineDot d;
  d.position = at;
  d.r = r;
  return std::make_shared<MachineStroke>(std::vector<MachineDot>{d}, 0xFF000000u);
}

TEST(CanvasLayerGeometry, OnePointStroke) {
  const auto layer = layerWith({stroke({{100, 100}})});
  EXPECT_EQ(computeDesignLayerRect(*layer, kCanvas), QRectF(QPointF(78, 78), QPointF(122, 122)));
  layer->strokes[0]->softEraser = true;
  const QRectF soft = computeDesignLayerRect(*layer, kCanvas);
  EXPECT_NEAR(soft.left(), 75.6, 1e-9);
  EXPECT_NEAR(soft.bottom(), 124.4, 1e-9);
}

TEST(CanvasLayerGeometry, MeasuresAndKinds) {
  auto measure = stroke({{10, 10}, {100, 50}, {200, 10}}, 1);
  measure->isMeasureQuote = true;
  const auto layer = layerWith({measure});
  EXPECT_EQ(layerContentBoundsUnion(*layer, kCanvas, true, 0, 0, 0),
            QRectF(QPointF(-11, -11), QPointF(221, 31)));
  EXPECT_EQ(computeDesignLayerRect(*layer, kCanvas), QRectF(QPointF(0, 0), QPointF(233, 43)));
  layer->layerKind = DesignLayerKind::measures;
  EXPECT_EQ(computeDesignLayerRect(*layerWith({}), kCanvas), QRectF(QPointF(0, 0), kCanvas));
  EXPECT_EQ(computeDesignLayerRect(*layer, kCanvas), QRectF(QPointF(0, 0), kCanvas));
}

TEST(CanvasLayerGeometry, ContentOffTheCanvasAndLiveInk) {
  const auto right = layerWith({stroke({{1500, 500}})});
  const QRectF r = computeDesignLayerRect(*right, kCanvas);
  EXPECT_EQ(r.left(), 1000);
  EXPECT_EQ(r.width(), 0);

  auto layer = layerWith({stroke({{100, 100}}), stroke({{500, 500}})});
  layer->machineStrokes = {machine({300, 300}, 2)};
  DesignLayerRectOptions options;
  options.strokeStart = 1;
  options.machineStart = 1;
  options.liveMachineStroke = machine({600, 600}, 2);
  EXPECT_EQ(computeDesignLayerRect(*layer, kCanvas, options), QRectF(QPointF(478, 478), QPointF(628, 628)));

  // A rotated image counts with its unrotated rectangle.
  auto image = std::make_shared<ImageElement>();
  image->position = {10, 20};
  image->size = {30, 40};
  image->rotation = 1.0;
  layer->images = {image};
  EXPECT_EQ(layerContentBoundsUnion(*layer, kCanvas, true, 5, 5, 0), QRectF(10, 20, 30, 40));
  EXPECT_FALSE(layerContentBoundsUnion(*layer, kCanvas, false, 5, 5, 0));
}

TEST(CanvasLayerGeometry, TurnedTextCountsWithItsTurnedBox) {
  auto text = std::make_shared<TextElement>();
  text->position = {200, 200};
  text->text = QStringLiteral("Rosa");
  text->rotation = 0.7;
  auto layer = layerWith({});
  layer->texts = {text};
  const QRectF box = text->boundsOnCanvas(kCanvas);
  EXPECT_EQ(layerContentBoundsUnion(*layer, kCanvas, true, 0, 0, 0), box);
  EXPECT_FALSE(layerContentBoundsUnion(*layer, kCanvas, true, 0, 0, 1));
  EXPECT_EQ(layerContentBoundsUnion(std::vector<DesignLayerPtr>{layer}, kCanvas, 0),
            box.intersected(QRectF(0, 0, 1000, 1000)));
  EXPECT_FALSE(LayerBoundsCalculator::calculate(*layer));
}

TEST(CanvasLayerGeometry, OverlayRect) {
  EXPECT_EQ(computeDesignOverlayRect(kCanvas, std::nullopt, {}, {}), QRectF(QPointF(0, 0), kCanvas));
  const QRectF r = computeDesignOverlayRect(kCanvas, std::vector<MachineStrokePtr>{machine({200, 200}, 1)},
                                            {}, {stroke({{300, 300}})});
  EXPECT_EQ(r, QRectF(QPointF(200 - 12 - 12, 200 - 12 - 12), QPointF(300 + 10 + 12, 300 + 10 + 12)));
}

TEST(LayerContentBounds, VisibleLayersClipAndMargin) {
  auto hidden = layerWith({stroke({{900, 900}})});
  hidden->visible = false;
  auto shown = layerWith({stroke({{100, 100}})});
  const std::vector<DesignLayerPtr> layers{hidden, shown};
  EXPECT_EQ(layerContentBoundsUnion(layers, kCanvas, 0), QRectF(QPointF(90, 90), QPointF(110, 110)));
  EXPECT_EQ(layerContentBoundsUnion(layers, kCanvas, 95), QRectF(QPointF(0, 0), QPointF(205, 205)));
  EXPECT_EQ(layerContentBoundsUnion(layers, kCanvas, 95, false), QRectF(QPointF(-5, -5), QPointF(205, 205)));
  const std::vector<DesignLayerPtr> sliver{layerWith({stroke({{-9.5, 500}})})};
  EXPECT_FALSE(layerContentBoundsUnion(sliver, kCanvas, 0));
  EXPECT_TRUE(layerContentBoundsUnion(sliver, kCanvas, 0, false));
  EXPECT_FALSE(layerContentBoundsUnion({}, kCanvas, 0));
}

TEST(LayerBoundsCalculator, NoSpecialCases) {
  auto measure = stroke({{10, 10}, {200, 10}}, 1);
  measure->isMeasureQuote = true;
  measure->softEraser = true;
  auto layer = layerWith({measure, stroke({})});
  EXPECT_EQ(LayerBoundsCalculator::calculate(*layer), QRectF(QPointF(1, 1), QPointF(209, 19)));
  EXPECT_FALSE(LayerBoundsCalculator::_strokeBounds(*stroke({})));
  layer->machineStrokes = {machine({500, 500}, 3)};
  EXPECT_EQ(LayerBoundsCalculator::calculate(*layer)->bottomRight(), QPointF(507, 507));
}

}  // namespace
}  // namespace orv
