#include "orv_canvas_ui/src/features/design/workspace/foglio_libero_grande.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

// A free canvas with one layer holding a stroke, a machine stroke, a text and an image.
DesignCanvasSheetPtr freeSheet(std::optional<QPointF> origin, std::optional<QSizeF> frame) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->freeCanvas = true;
  sheet->sceneOrigin = origin;
  sheet->frameSize = frame;
  const DesignLayerPtr layer = sheet->layers->items().front();
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = {StrokePoint({10, 20}, 0.4, 0.1, 0.2)};
  layer->strokes.push_back(stroke);
  layer->machineStrokes.push_back(
      std::make_shared<MachineStroke>(std::vector<MachineDot>{{.position = {5, 5}, .r = 3}}, 0xFF000000));
  auto text = std::make_shared<TextElement>();
  text->position = {1, 2};
  layer->texts.push_back(text);
  auto image = std::make_shared<ImageElement>();
  image->position = {3, 4};
  layer->images.push_back(image);
  return sheet;
}

TEST(AllargaFoglioLibero, ASheetAtTheOriginGrowsToTheSquareAndItsContentStaysPut) {
  const DesignCanvasSheetPtr sheet = freeSheet(QPointF(0, 0), std::nullopt);
  const DesignLayerPtr layer = sheet->layers->items().front();
  const DrawStrokePtr stroke = layer->strokes.front();
  const DesignCanvasSheetPtr grown = allargaFoglioLibero(sheet);
  ASSERT_NE(grown, sheet);
  EXPECT_EQ(*grown->sceneOrigin, QPointF(-9600, -9600));
  EXPECT_EQ(*grown->frameSize, QSizeF(25600, 25600));
  EXPECT_EQ(grown->layers->items().front(), layer);
  EXPECT_EQ(layer->strokes.front(), stroke);
  EXPECT_EQ(stroke->points[0].position(), QPointF(9610, 9620));
  EXPECT_DOUBLE_EQ(stroke->points[0].pressure(), 0.4);
  EXPECT_EQ(layer->machineStrokes.front()->dots[0].position, QPointF(9605, 9605));
  EXPECT_DOUBLE_EQ(layer->machineStrokes.front()->dots[0].r, 3);
  EXPECT_EQ(layer->texts.front()->position, QPointF(9601, 9602));
  EXPECT_EQ(layer->images.front()->position, QPointF(9603, 9604));
}

TEST(AllargaFoglioLibero, AFarSheetGrowsToTheUnionAndOthersAreLeftAlone) {
  const DesignCanvasSheetPtr far = freeSheet(QPointF(-20000, 0), QSizeF(1000, 1000));
  const DesignCanvasSheetPtr grown = allargaFoglioLibero(far);
  EXPECT_EQ(*grown->sceneOrigin, QPointF(-20000, -9600));
  EXPECT_EQ(*grown->frameSize, QSizeF(36000, 25600));
  EXPECT_EQ(grown->layers->items().front()->texts.front()->position, QPointF(1, 9602));

  const DesignCanvasSheetPtr big = freeSheet(QPointF(-10000, -10000), QSizeF(30000, 30000));
  EXPECT_EQ(allargaFoglioLibero(big), big);
  EXPECT_EQ(big->layers->items().front()->texts.front()->position, QPointF(1, 2));
  DesignCanvasSheetPtr framed = freeSheet(QPointF(0, 0), std::nullopt);
  framed->freeCanvas = false;
  EXPECT_EQ(allargaFoglioLibero(framed), framed);
  EXPECT_EQ(framed->layers->items().front()->texts.front()->position, QPointF(1, 2));
}

}  // namespace
}  // namespace orv::ui
