// The pen opacity of the tool state on the CPU road: every stroke a pen-ink brush lays
// carries it in its colour, so the stroke is lighter live, once committed, after undo and
// redo, and as it reopens from the project file; the eraser keeps its own strength.

#include <gtest/gtest.h>

#include <QImage>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;

quint32 alphaOf(quint32 argb) {
  return argb >> 24;
}

// The strokes on a transparent 120 x 40 picture, and the ink it holds (the sum of alphas).
QImage painted(const std::vector<DrawStrokePtr>& strokes) {
  auto layer = std::make_shared<DesignLayer>();
  layer->strokes = strokes;
  QImage out(120, 40, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainterCanvas canvas(out);
  DesignCanvasPainterInputs in;
  in.skipBackgroundFill = true;
  DesignCanvasPainter(-1, 0, {layer}, 37.8, in).paint(canvas, QSizeF(120, 40));
  return out;
}

double inkOf(const QImage& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += qAlpha(image.pixel(x, y));
  return sum;
}

// A committed drag from (10, 20) to (110, 20) with the brush at the opacity.
DrawStrokePtr drawn(const QString& brushId, double opacity, DrawTool tool = DrawTool::pen) {
  PointerCanvas canvas;
  canvas.a._tool(tool);
  canvas.a._brushId(brushId);
  canvas.a._penColor(0xFF12121A);
  DesignScreenSidebarSliders(canvas.state).setPenOpacity(opacity);
  canvas.drag(1, {10, 20}, {110, 20}, PointerDeviceKind::mouse);
  EXPECT_EQ(canvas.committed(), 1u) << brushId.toStdString();
  return canvas.committed() ? canvas.layer->strokes[0] : nullptr;
}

TEST(PenOpacity, EveryPenInkBrushLaysItsStrokeAtThePenOpacity) {
  for (const char* brush :
       {"vector.classic", "stamp.inker", "stamp.pencil6b", "stamp.airbrush", "pen.tip.rl7"}) {
    for (const auto& [opacity, alpha] :
         {std::pair{1.0, 0xFFu}, std::pair{0.41, 0x69u}, std::pair{0.0, 0x0Au}}) {
      const DrawStrokePtr s = drawn(QString::fromLatin1(brush), opacity);
      ASSERT_TRUE(s);
      EXPECT_EQ(alphaOf(s->color), alpha) << brush << " at " << opacity;
      EXPECT_EQ(s->color & 0x00FFFFFFu, 0x0012121Au) << brush;
      EXPECT_DOUBLE_EQ(s->opacityScale, 1.0) << brush;
    }
  }
  // The eraser takes away by its own strength, whatever the pen's opacity.
  PointerCanvas canvas;
  canvas.a._tool(DrawTool::eraser);
  canvas.a._eraserStrength(0.5);
  canvas.a._penOpacity(0.3);
  canvas.drag(1, {10, 20}, {110, 20}, PointerDeviceKind::mouse);
  ASSERT_EQ(canvas.committed(), 1u);
  EXPECT_EQ(canvas.layer->strokes[0]->color, canvas.a._toolState().penColor);
  EXPECT_DOUBLE_EQ(canvas.layer->strokes[0]->opacityScale, 0.5);
}

TEST(PenOpacity, AStrokeAtFortyPerCentIsLighterAndReopensTheSame) {
  // The pen, and the inker, whose solid stamps would pile up to the whole ink wherever
  // they overlap: both are one coverage at 40 % of the ink, not a full black laid thinner.
  for (const char* brush : {"vector.classic", "stamp.inker"}) {
    const DrawStrokePtr full = drawn(QString::fromLatin1(brush), 1.0);
    const DrawStrokePtr light = drawn(QString::fromLatin1(brush), 0.4);
    ASSERT_TRUE(full && light);
    const QImage lightPicture = painted({light});
    const double ratio = inkOf(lightPicture) / inkOf(painted({full}));
    // Somewhat under 40 % for the pen: its opaque pieces lighten by the hand's speed each on
    // its own and build up where they overlap, the translucent ones are one coverage.
    EXPECT_GT(ratio, 0.3) << brush;
    EXPECT_LT(ratio, 0.43) << brush;
    EXPECT_NEAR(qAlpha(lightPicture.pixel(60, 20)), 102, 8) << brush;

    const DrawStrokePtr reopened =
        OrvCanvasProjectCodec::_decodeStroke(OrvCanvasProjectCodec::_encodeStroke(*light));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->color, light->color) << brush;
    EXPECT_EQ(painted({reopened}), lightPicture) << brush;
  }
}

TEST(PenOpacity, UndoAndRedoKeepTheStrokesOpacity) {
  PointerCanvas canvas;
  canvas.a._penOpacity(0.4);
  canvas.drag(1, {10, 20}, {110, 20}, PointerDeviceKind::mouse);
  canvas.a._penOpacity(1.0);
  canvas.drag(1, {10, 30}, {110, 30}, PointerDeviceKind::mouse);
  ASSERT_EQ(canvas.committed(), 2u);
  canvas.state._history.undo();
  canvas.state._history.undo();
  ASSERT_EQ(canvas.committed(), 0u);
  canvas.state._history.redo();
  canvas.state._history.redo();
  ASSERT_EQ(canvas.committed(), 2u);
  EXPECT_EQ(alphaOf(canvas.layer->strokes[0]->color), 0x66u);
  EXPECT_EQ(alphaOf(canvas.layer->strokes[1]->color), 0xFFu);
}

}  // namespace
}  // namespace orv::ui
