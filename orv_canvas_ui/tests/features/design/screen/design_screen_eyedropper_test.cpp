#include "orv_canvas_ui/src/features/design/screen/design_screen_eyedropper.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;
using testing::StrokeEditor;

// A 10 × 10 premultiplied image filled with one premultiplied pixel value.
QImage filled(QRgb premultiplied) {
  QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
  image.fill(premultiplied);
  return image;
}

DesignLayerPtr imageLayer(QRgb premultiplied, double layerOpacity = 1, double imageOpacity = 1) {
  auto layer = std::make_shared<DesignLayer>();
  auto image = std::make_shared<ImageElement>();
  image->position = QPointF(0, 0);
  image->size = QSizeF(10, 10);
  image->image = filled(premultiplied);
  image->opacity = imageOpacity;
  layer->images.push_back(image);
  layer->opacity = layerOpacity;
  return layer;
}

// A layer whose ink is already baked at scale 1: one stroke, cached as this bitmap.
DesignLayerPtr inkLayer(StrokeEditor& e, QRgb premultiplied) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes.push_back(testing::strokeThrough({QPointF(1, 1), QPointF(5, 5)}));
  e.state._layerCache[layer->id] = filled(premultiplied);
  e.state._layerRasterBakeScale[layer->id] = 1;
  e.state._layerRasterBakeCursor[layer->id] = LayerRasterBakeCursor{0, 1, 0};
  return layer;
}

void stack(StrokeEditor& e, std::vector<DesignLayerPtr> bottomFirst) {
  e.a._docLayers(std::make_shared<std::vector<DesignLayerPtr>>(std::move(bottomFirst)));
}

std::optional<QColor> pick(StrokeEditor& e, QPointF p = QPointF(4.5, 4.5)) {
  return waitTask(DesignScreenEyedropper(e.state)._sampleColorAtScene(p));
}

TEST(DesignScreenEyedropper, TopLayerFirstImagesBeforeInkAndFaintPixelsFallThrough) {
  StrokeEditor e;
  const QRgb red = qRgba(255, 0, 0, 255);
  const QRgb blue = qRgba(0, 0, 255, 255);
  // Alpha 8 on top: looked through.
  stack(e, {imageLayer(red), imageLayer(qPremultiply(qRgba(0, 255, 0, 8)))});
  EXPECT_EQ(pick(e)->rgba(), red);
  stack(e, {imageLayer(red), imageLayer(qPremultiply(qRgba(0, 255, 0, 9)))});
  EXPECT_EQ(pick(e)->green(), 255);

  // Within one layer its images come before its ink.
  DesignLayerPtr both = inkLayer(e, blue);
  both->images = imageLayer(red)->images;
  stack(e, {both});
  EXPECT_EQ(pick(e)->rgba(), red);
  DesignLayerPtr ink = inkLayer(e, blue);
  stack(e, {imageLayer(red), ink});
  EXPECT_EQ(pick(e)->rgba(), blue);
  // Past the bitmap's edge the nearest edge pixel answers; nothing lies under (50, 50)
  // among the images.
  EXPECT_EQ(pick(e, QPointF(50, 50))->rgba(), blue);

  // Hidden layers are skipped; nothing under the point gives nothing.
  ink->visible = false;
  EXPECT_EQ(pick(e)->rgba(), red);
  EXPECT_FALSE(pick(e, QPointF(50, 50)));
}

TEST(DesignScreenEyedropper, OpacitiesScaleTheAlphaAndSoftEdgesKeepTheirColour) {
  StrokeEditor e;
  const QRgb red = qRgba(255, 0, 0, 255);
  stack(e, {imageLayer(qRgba(0, 0, 255, 255)), imageLayer(red, 0.5)});
  EXPECT_NEAR(pick(e)->alphaF(), 0.5, 0.01);
  // 3 % of 255 is below 8: the layer below decides.
  stack(e, {imageLayer(qRgba(0, 0, 255, 255)), imageLayer(red, 0.03)});
  EXPECT_EQ(pick(e)->blue(), 255);
  // The image's own opacity counts too.
  stack(e, {imageLayer(red, 1, 0.25)});
  EXPECT_NEAR(pick(e)->alphaF(), 0.25, 0.01);

  // A half-covered red edge pixel is stored as (128, 0, 0, 128): it is red, not dark red.
  stack(e, {imageLayer(qRgba(128, 0, 0, 128))});
  const QColor edge = *pick(e);
  EXPECT_EQ(edge.red(), 255);
  EXPECT_EQ(edge.alpha(), 128);
}

TEST(DesignScreenEyedropper, PickingSetsThePenColourAndOnlyMachineInkMovesTheMachine) {
  StrokeEditor e;
  stack(e, {imageLayer(qRgba(10, 20, 30, 255))});
  const quint32 machineBefore = e.state._machineSettings->color;
  DesignScreenEyedropper eyedropper(e.state);
  eyedropper._beginEyedropper();
  EXPECT_TRUE(e.a._eyedropperActive());
  waitTask(eyedropper._applyEyedropperAtScene(QPointF(2, 2)));
  EXPECT_EQ(e.a._toolState().penColor, qRgba(10, 20, 30, 255));
  EXPECT_EQ(e.state._machineSettings->color, machineBefore);

  e.state._machineSimulationOn = true;
  e.a._tool(DrawTool::pen);
  stack(e, {imageLayer(qRgba(40, 50, 60, 255))});
  waitTask(eyedropper._applyEyedropperAtScene(QPointF(2, 2)));
  EXPECT_EQ(e.state._machineSettings->color, qRgba(40, 50, 60, 255));
  // Nothing found changes nothing.
  waitTask(eyedropper._applyEyedropperAtScene(QPointF(500, 500)));
  EXPECT_EQ(e.a._toolState().penColor, qRgba(40, 50, 60, 255));
}

TEST(DesignScreenEyedropper, TheNextTouchPicksTheColourUnderItAndDrawsNothing) {
  testing::Canvas c;
  // One image over the whole view, so wherever the touch lands on the sheet it finds it.
  DesignLayerPtr layer = imageLayer(qRgba(10, 20, 30, 255));
  layer->images[0]->position = QPointF(-20000, -20000);
  layer->images[0]->size = QSizeF(40000, 40000);
  c.a._layers(std::make_shared<std::vector<DesignLayerPtr>>(std::vector<DesignLayerPtr>{layer}));
  DesignScreenEyedropper(c.state)._beginEyedropper();
  const auto historyBefore = c.state._history.undoEntriesForAudit().size();
  c.down(1, QPointF(200, 200), PointerDeviceKind::stylus);
  EXPECT_FALSE(c.a._eyedropperActive());
  EXPECT_FALSE(c.registered(1));
  QElapsedTimer waited;
  waited.start();
  while (c.a._toolState().penColor != qRgba(10, 20, 30, 255) && waited.elapsed() < 5000)
    QCoreApplication::processEvents();
  EXPECT_EQ(c.a._toolState().penColor, qRgba(10, 20, 30, 255));
  c.move(1, QPointF(240, 240), PointerDeviceKind::stylus);
  c.up(1, QPointF(240, 240), PointerDeviceKind::stylus);
  EXPECT_TRUE(layer->strokes.empty());
  EXPECT_EQ(c.state._history.undoEntriesForAudit().size(), historyBefore);

  // The touch after that draws again.
  c.drag(2, QPointF(100, 100), QPointF(160, 100), PointerDeviceKind::stylus);
  EXPECT_EQ(layer->strokes.size(), 1u);
}

}  // namespace
}  // namespace orv::ui
