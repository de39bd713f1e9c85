#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_free_canvas.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"

namespace orv::ui {
namespace {

using testing::StrokeEditor;

DesignCanvasSheetPtr floatingSheetAt(QPointF origin, QSizeF frame) {
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->sceneOrigin = origin;
  sheet->frameSize = frame;
  return sheet;
}

TEST(DesignScreenFreeCanvas, FocusMakesItOnceAndOnlyTheMakingSaves) {
  StrokeEditor e;
  const size_t before = e.a._canvasSheets()->length();
  e.state._thumbnailStale = false;
  DesignScreenFreeCanvas(e.state)._focusFreeWorkspaceCanvas();
  ASSERT_EQ(e.a._canvasSheets()->length(), before + 1);
  const DesignCanvasSheetPtr free = e.a._activeCanvasSheet();
  EXPECT_TRUE(free->freeCanvas);
  EXPECT_EQ(free->name, QStringLiteral("Free"));
  EXPECT_EQ(free->sceneOrigin, QPointF(-9600, -9600));
  EXPECT_EQ(free->frameSize, QSizeF(25600, 25600));
  ASSERT_EQ(free->layers->length(), 1u);
  EXPECT_EQ((*free->layers)[0]->name, QStringLiteral("Layer 1"));
  EXPECT_TRUE(e.state._thumbnailStale);

  // Back on the first sheet, focusing switches without a second free canvas or a save; the
  // kept active layer is clamped into the layers.
  e.a._activeCanvasSheetIdx(0);
  free->layers->add(std::make_shared<DesignLayer>());
  free->layers->add(std::make_shared<DesignLayer>());
  free->activeLayerIndex = 5;
  e.state._thumbnailStale = false;
  DesignScreenFreeCanvas(e.state)._focusFreeWorkspaceCanvas();
  EXPECT_EQ(e.a._canvasSheets()->length(), before + 1);
  EXPECT_EQ(e.a._activeCanvasSheet(), free);
  EXPECT_EQ(e.a._docActiveLayerIdx(), 2);
  EXPECT_FALSE(e.state._thumbnailStale);
}

TEST(DesignScreenFreeCanvas, OtherSheetsAreCutOutOfIt) {
  StrokeEditor e;
  e.state._activeCanvasSize.reset();
  DesignScreenFreeCanvas free(e.state);
  e.a._canvasSheets()->add(floatingSheetAt(QPointF(4000, 4000), QSizeF(500, 700)));
  e.a._canvasSheets()->add(floatingSheetAt(QPointF(100, 100), QSizeF(5, 700)));
  EXPECT_TRUE(free._freeCanvasSheetHoles(kFreeCanvasOrigin).empty());  // before the first layout

  e.state._activeCanvasSize = QSizeF(794, 1123);
  free._focusFreeWorkspaceCanvas();
  const std::vector<QRectF> holes = free._freeCanvasSheetHoles(kFreeCanvasOrigin);
  ASSERT_EQ(holes.size(), e.a._canvasSheets()->length() - 1);  // all but the free canvas
  EXPECT_EQ(holes[holes.size() - 2], QRectF(QPointF(13600, 13600), QPointF(14100, 14300)));
  // A frame with a side below 8 is cut with the canvas size.
  EXPECT_EQ(holes.back(), QRectF(QPointF(9700, 9700), QSizeF(794, 1123)));

  FreeCanvasHoleClipper clipper(holes);
  const QPainterPath& clip = clipper.clip(kFreeCanvasSize);
  EXPECT_FALSE(clip.contains(QPointF(13800, 14000)));
  EXPECT_TRUE(clip.contains(QPointF(13500, 14000)));
  EXPECT_TRUE(clip.contains(QPointF(20000, 20000)));
  clipper.clip(kFreeCanvasSize);
  clipper.setHoles(holes);
  clipper.clip(kFreeCanvasSize);
  EXPECT_EQ(clipper.pathsMade(), 1);  // the same holes make no new path
  std::vector<QRectF> moved = holes;
  moved.back().translate(1, 0);
  clipper.setHoles(moved);
  clipper.clip(kFreeCanvasSize);
  EXPECT_EQ(clipper.pathsMade(), 2);
}

}  // namespace
}  // namespace orv::ui
