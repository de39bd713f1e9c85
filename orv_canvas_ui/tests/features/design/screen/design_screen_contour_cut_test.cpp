#include "orv_canvas_ui/src/features/design/screen/design_screen_contour_cut.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;

// Ten points along y = 50, `inside` of them within the square (0, 0)-(100, 100).
DrawStrokePtr tenPoints(int inside) {
  auto s = std::make_shared<DrawStroke>();
  for (int i = 0; i < 10; ++i)
    s->points.emplace_back(QPointF(i < inside ? 10.0 * i + 5 : 200.0 + i, 50), 0.5);
  return s;
}

TEST(DesignScreenContourCut, StrokesGoWhenMoreThanHalfIsInsideImagesWhenWhollyInside) {
  StrokeEditor e;
  QPainterPath square;
  square.addRect(QRectF(0, 0, 100, 100));
  const DesignLayerPtr layer = e.layer();
  const DrawStrokePtr five = tenPoints(5);
  const DrawStrokePtr six = tenPoints(6);
  layer->strokes = {five, six, std::make_shared<DrawStroke>()};
  layer->machineStrokes = {
      std::make_shared<MachineStroke>(std::vector<MachineDot>{MachineDot{QPointF(50, 50)}}, 0u),
      std::make_shared<MachineStroke>(
          std::vector<MachineDot>{MachineDot{QPointF(50, 50)}, MachineDot{QPointF(500, 50)}}, 0u)};
  const auto image = [](QRectF r, bool decoded) {
    auto img = std::make_shared<ImageElement>();
    img->position = r.topLeft();
    img->size = r.size();
    if (decoded) img->image = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    return img;
  };
  const ImageElementPtr inside = image(QRectF(10, 10, 20, 20), true);
  const ImageElementPtr across = image(QRectF(90, 10, 20, 20), true);
  const ImageElementPtr unloaded = image(QRectF(10, 10, 20, 20), false);
  layer->images = {inside, across, unloaded};
  DesignScreenContourCut(e.state)._removeVectorContentInsideContour(square);
  EXPECT_EQ(layer->strokes.size(), 2u);  // five of ten stays, as does a stroke without points
  EXPECT_EQ(layer->strokes[0], five);
  EXPECT_EQ(layer->machineStrokes.size(), 1u);  // one hit of two: exactly half stays
  EXPECT_EQ(layer->images, (std::vector<ImageElementPtr>{across, unloaded}));
  EXPECT_TRUE(e.state._layerRasterDirtyIds.contains(layer->id));

  const std::tuple<int, int, bool> table[] = {{0, 0, false}, {0, 3, false}, {1, 1, true},
                                              {1, 2, false}, {2, 3, true},  {3, 3, true}};
  for (auto [in, total, taken] : table) EXPECT_EQ(contourTakesPoints(in, total), taken) << in << "/" << total;
}

}  // namespace
}  // namespace orv::ui
