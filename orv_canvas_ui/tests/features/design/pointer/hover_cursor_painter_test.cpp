#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_painter.h"

#include <gtest/gtest.h>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

TEST(HoverCursorPainter, RingHaloAndDot) {
  auto cursor = std::make_shared<HoverCursorNotifier>();
  const HoverCursorPainter painter(cursor);
  RecordingCanvas empty;
  painter.paint(empty);
  EXPECT_TRUE(empty.commands().empty());

  cursor->setValue(HoverCursorState{{10, 20}, 12, false, 0x40FF0000u});
  RecordingCanvas pen;
  painter.paint(pen);
  ASSERT_EQ(pen.commands().size(), 4u);
  EXPECT_EQ(pen.commands()[0].paint.color, 0x40FF0000u);
  EXPECT_EQ(pen.commands()[1].paint.strokeWidth, 3.0);
  EXPECT_EQ(pen.commands()[1].paint.color, 0xCCFFFFFFu);
  EXPECT_EQ(pen.commands()[2].paint.color, 0xE6202028u);
  EXPECT_EQ(pen.commands()[3].radius, 1.4);

  cursor->setValue(HoverCursorState{{10, 20}, 12, true, std::nullopt});
  RecordingCanvas eraser;
  painter.paint(eraser);
  ASSERT_EQ(eraser.commands().size(), 3u);
  EXPECT_EQ(eraser.commands()[1].paint.color, 0xE6D9534Fu);
}

TEST(HoverCursorPainter, RebuiltOnlyForANewObservable) {
  auto cursor = std::make_shared<HoverCursorNotifier>();
  const HoverCursorPainter a(cursor);
  EXPECT_FALSE(HoverCursorPainter(cursor).shouldRepaint(a));
  EXPECT_TRUE(HoverCursorPainter(std::make_shared<HoverCursorNotifier>()).shouldRepaint(a));
}

}  // namespace
}  // namespace orv::ui
