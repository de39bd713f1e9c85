#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/design_screen_pointer.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"

namespace orv::ui {
namespace {

using PointerCanvas = testing::Canvas;

TEST(PointerHover, APenOrEraserOverTheSheetShowsItsRingAndAnythingElseHidesIt) {
  struct Case {
    const char* name;
    DrawTool tool;
    PointerDeviceKind kind;
    bool drawing;
    std::optional<HoverCursorState> ring;
  };
  const QPointF at(300, 200);
  const std::vector<Case> cases = {
      {"pen, mouse", DrawTool::pen, PointerDeviceKind::mouse, false,
       HoverCursorState{.position = at,
                        .radiusPx = hoverCursorRadiusPx(false, 6, 1),
                        .isEraser = false,
                        .fillColor = std::nullopt}},
      {"eraser, stylus", DrawTool::eraser, PointerDeviceKind::stylus, false,
       HoverCursorState{.position = at,
                        .radiusPx = hoverCursorRadiusPx(true, 30, 1),
                        .isEraser = true,
                        .fillColor = std::nullopt}},
      {"pen, touch", DrawTool::pen, PointerDeviceKind::touch, false, std::nullopt},
      {"select", DrawTool::select, PointerDeviceKind::mouse, false, std::nullopt},
      {"pen while another pointer draws", DrawTool::pen, PointerDeviceKind::mouse, true, std::nullopt},
  };
  for (const Case& k : cases) {
    PointerCanvas c;
    c.a._navSection(DesignNavSection::editor);
    c.a._tool(k.tool);
    c.a._penWidth(6);
    c.a._eraserWidth(30);
    if (k.drawing) c.state._drawingPointerId = 9;
    c.state._hoverCursor.setValue(HoverCursorState{{1, 1}, 3.0, false, std::nullopt});
    DesignScreenPointer(c.state)._onPointerHover(c.event(1, at, k.kind));
    EXPECT_EQ(c.state._hoverCursor.value(), k.ring) << k.name;
    EXPECT_EQ(c.state._stylusSeen, k.kind == PointerDeviceKind::stylus) << k.name;
  }
}

}  // namespace
}  // namespace orv::ui
