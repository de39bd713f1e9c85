#include "orv_canvas_ui/src/features/design/workspace/a4_dash_frame_painter.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/craft_a4_frame_guide.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

// Lines drawn one pixel wide: the page lines.
int pageLines(const RecordingCanvas& canvas) {
  int lines = 0;
  for (const CanvasOp& op : canvas.commands())
    if (op.kind == CanvasOp::Kind::drawLine && op.paint.strokeWidth == 1) ++lines;
  return lines;
}

TEST(A4DashFramePainter, PageLinesSplitTheSheetIntoA4Pages) {
  struct Case {
    double w, h;
    A4Pages pages;
    int lines;
  };
  for (const Case& c : {Case{210, 297, {1, 1}, 0}, Case{100, 100, {1, 1}, 0}, Case{420, 297, {2, 1}, 1},
                        Case{211, 298, {2, 2}, 2}, Case{5000, 5000, {16, 16}, 30}}) {
    EXPECT_EQ(a4PagesFor(c.w, c.h), c.pages) << c.w << "x" << c.h;
    RecordingCanvas canvas;
    A4DashFramePainter{.dashColor = 0x8C8E8E93, .bandColor = 0x338E8E93, .widthMm = c.w, .heightMm = c.h}
        .paint(canvas, {420, 594});
    EXPECT_EQ(pageLines(canvas), c.lines) << c.w << "x" << c.h;
  }
}

TEST(A4DashFramePainter, DashesRunEverySixteenPixelsAndStopAtTheCorner) {
  RecordingCanvas canvas;
  A4DashFramePainter{.dashColor = 0xFF000000, .bandColor = 0x33000000}.paint(canvas, {40, 4});
  std::vector<std::pair<QPointF, QPointF>> top;
  for (const CanvasOp& op : canvas.commands())
    if (op.kind == CanvasOp::Kind::drawLine && op.p0.y() == 2 && op.p1.y() == 2)
      top.emplace_back(op.p0, op.p1);
  // The inset side runs from 2 to 38: dashes at 0, 16 and 32 along it, the last cut at 36.
  ASSERT_GE(top.size(), 3u);
  EXPECT_EQ(top[0], std::make_pair(QPointF(2, 2), QPointF(12, 2)));
  EXPECT_EQ(top[2], std::make_pair(QPointF(34, 2), QPointF(38, 2)));
  RecordingCanvas empty;
  A4DashFramePainter{}.paint(empty, {4, 4});
  for (const CanvasOp& op : empty.commands()) EXPECT_NE(op.kind, CanvasOp::Kind::drawLine);
}

TEST(A4DashFramePainter, RepaintsOnlyWhenAColourOrSizeChanges) {
  const A4DashFramePainter a{.dashColor = 1, .bandColor = 2, .widthMm = 210, .heightMm = 297};
  A4DashFramePainter b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  b.widthMm = 420;
  EXPECT_TRUE(b.shouldRepaint(a));
  const CraftA4FrameGuide guide({.colour = QColor::fromRgba(0xFF8E8E93)});
  EXPECT_EQ(guide.framePainter().dashColor >> 24, 140u);
  EXPECT_EQ(guide.framePainter().bandColor >> 24, 51u);
  EXPECT_TRUE(guide.testAttribute(Qt::WA_TransparentForMouseEvents));
}

}  // namespace
}  // namespace orv::ui
