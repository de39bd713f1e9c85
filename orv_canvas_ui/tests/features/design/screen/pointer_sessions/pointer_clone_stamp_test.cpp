#include <gtest/gtest.h>

#include <QColor>
#include <memory>

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;

using testing::kMouse;

// An image of 100 x 100 pixels over the sheet's (100, 100)..(200, 200), red on its left
// half and blue on its right; the select tool in the clone mode.
struct CloneCanvas : PointerCanvas {
  ImageElementPtr image;

  CloneCanvas() {
    QImage pixels(100, 100, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::blue);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 50; ++x) pixels.setPixelColor(x, y, Qt::red);
    image = imageInRasterMode(std::move(pixels), SelectionRasterMode::clone);
  }
  QColor pixel(int x, int y) const { return image->image->pixelColor(x, y); }
  void mouseDrag(QPointF from, QPointF to) { drag(1, from, to, kMouse); }
  void tap(QPointF at) {
    down(1, at, kMouse);
    up(1, at, kMouse);
  }
};

TEST(CloneStamp, WithoutASourceADragChangesNothingAndATapSetsTheSource) {
  {
    CloneCanvas c;
    const qint64 before = c.image->image->cacheKey();
    c.down(1, {170, 150}, kMouse);
    c.move(1, {178, 150}, kMouse);
    EXPECT_TRUE(c.state._rasterTapPointer) << "8 units of travel say nothing yet";
    c.move(1, {190, 150}, kMouse);
    EXPECT_FALSE(c.state._rasterTapPointer) << "past 8 the drag without a source is let go";
    c.up(1, {190, 150}, kMouse);
    EXPECT_EQ(c.image->image->cacheKey(), before);
    EXPECT_FALSE(c.state._history.canUndo());

    c.down(1, {120, 130}, kMouse);
    c.move(1, {124, 131}, kMouse);
    c.up(1, {124, 131}, kMouse);
    EXPECT_TRUE(c.state._cloneSourceSet) << "a release within 6 units is a tap";
    EXPECT_EQ(QPoint(c.state._cloneSourceX, c.state._cloneSourceY), QPoint(20, 30))
        << "the source is the pixel under the press";
    EXPECT_EQ(c.image->image->cacheKey(), before);
  }
}

TEST(CloneStamp, AStrokePaintsSourcePixelsAlongItsPathAsOneStepThatUndoTakesBack) {
  CloneCanvas c;
  c.tap({120, 150});
  ASSERT_TRUE(c.state._cloneSourceSet);
  const QImage before = *c.image->image;
  c.mouseDrag({170, 150}, {190, 150});
  EXPECT_FALSE(c.state._cloneStrokeStarted || c.state._cloneStrokeReady) << "the release ends the stroke";
  EXPECT_TRUE(c.state._cloneWorkingRgba.empty());
  // The stroke began past 8 units, at (180, 150), and copies what lies 50 pixels left of it.
  for (const int x : {80, 85, 89}) {
    EXPECT_GT(c.pixel(x, 50).red(), 200) << x;
    EXPECT_LT(c.pixel(x, 50).blue(), 60) << x;
  }
  EXPECT_EQ(c.pixel(85, 95), QColor(Qt::blue)) << "beyond the radius nothing changes";
  EXPECT_EQ(c.pixel(10, 50), QColor(Qt::red));
  ASSERT_TRUE(c.state._history.canUndo());
  c.state._history.undo();
  EXPECT_EQ(*c.image->image, before);
  EXPECT_FALSE(c.state._history.canUndo()) << "the stroke was one step";
  c.state._history.redo();
  EXPECT_GT(c.pixel(85, 50).red(), 200);
}

TEST(CloneStamp, ACancelledStrokeLeavesTheImageAsItWas) {
  CloneCanvas c;
  c.tap({120, 150});
  const qint64 before = c.image->image->cacheKey();
  c.down(1, {170, 150}, kMouse);
  for (int x = 172; x <= 190; x += 2) c.move(1, {double(x), 150}, kMouse);
  ASSERT_TRUE(c.state._cloneStrokeReady);
  CanvasPointerCoreHelpers(c.state)._onPointerCancel(c.event(1, {190, 150}, kMouse));
  EXPECT_FALSE(c.state._cloneStrokeReady || c.state._rasterTapPointer);
  EXPECT_EQ(c.image->image->cacheKey(), before);
  EXPECT_FALSE(c.state._history.canUndo());
  EXPECT_TRUE(c.state._cloneSourceSet) << "the source stays for the next stroke";
}

}  // namespace
}  // namespace orv::ui
