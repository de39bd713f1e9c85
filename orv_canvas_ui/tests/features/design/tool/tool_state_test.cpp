#include "orv_canvas_ui/src/features/design/tool/tool_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_canvas_ui/src/features/design/chrome/chrome_state.h"

namespace orv::ui {
namespace {

TEST(ToolState, InitialValues) {
  const ToolState s = ToolState::initial();
  EXPECT_EQ(s.tool, DrawTool::pan);
  EXPECT_EQ(s.brushId, QStringLiteral("pen.tip.rl7"));
  EXPECT_EQ(s.penColor, 0xFF12121Au);
  EXPECT_EQ(s.symmetryLastRadialAxes, 4);
  EXPECT_EQ(s.toString(), QStringLiteral("ToolState(pan, pen.tip.rl7, w=2.5)"));
  EXPECT_EQ(s.copyWith({.penWidth = 6.0}).toString(), QStringLiteral("ToolState(pan, pen.tip.rl7, w=6.0)"));
}

TEST(ToolState, CopyWithKeepsWhatIsNotNamed) {
  const ToolState s = ToolState::initial().copyWith({.tool = DrawTool::machine, .symmetryAxes = 6});
  EXPECT_EQ(s.copyWith({}), s);
  EXPECT_EQ(s.copyWith({}).hash(), s.hash());
  EXPECT_EQ(s.tool, DrawTool::machine);
  EXPECT_EQ(s.symmetryAxes, 6);
  EXPECT_EQ(s.brushId, ToolState::initial().brushId);
  EXPECT_NE(s, ToolState::initial());
}

TEST(ToolState, NanWidthNeverEquals) {
  const ToolState s = ToolState::initial().copyWith({.penWidth = std::nan("")});
  EXPECT_FALSE(s == s.copyWith({}));
}

TEST(ToolState, ThePenLaysItsColourAtThePenOpacity) {
  struct Case {
    quint32 colour;
    double opacity;
    quint32 ink;
  } cases[] = {
      {0xFF12121A, 1.0, 0xFF12121A},
      {0xFF12121A, 0.4, 0x6612121A},
      // A colour already translucent is lightened further.
      {0x80203060, 0.5, 0x40203060},
      // The lightest setting still leaves a trace.
      {0xFF12121A, 0.0, 0x0A12121A},
      {0xFF12121A, -1.0, 0x0A12121A},
      {0xFF12121A, 1.5, 0xFF12121A},
      {0xFF12121A, std::nan(""), 0xFF12121A},
      {0xFF12121A, INFINITY, 0xFF12121A},
  };
  for (const Case& c : cases) {
    const ToolState s = ToolState::initial().copyWith({.penColor = c.colour, .penOpacity = c.opacity});
    EXPECT_EQ(s.penInk(), c.ink) << std::hex << c.colour << " at " << c.opacity;
  }
}

TEST(ToolState, CanvasSliceIgnoresFrequentChanges) {
  const ToolState s = ToolState::initial();
  EXPECT_EQ(s.copyWith({.brushId = QStringLiteral("x"),
                        .penWidth = 9.0,
                        .eraserWidth = 3.0,
                        .eraserStrength = 0.5,
                        .eraserPressureSize = false,
                        .symmetryLastRadialAxes = 8})
                .canvasSlice(),
            s.canvasSlice());
  EXPECT_NE(s.copyWith({.penColor = 0x8012121A}).canvasSlice(), s.canvasSlice());
  EXPECT_NE(s.copyWith({.tool = DrawTool::pen}).canvasSlice(), s.canvasSlice());
}

TEST(ToolState, ToolNamesRoundTripInOrder) {
  const DrawTool order[] = {DrawTool::pen,        DrawTool::eraser,   DrawTool::select,
                            DrawTool::text,       DrawTool::pan,      DrawTool::machine,
                            DrawTool::eyedropper, DrawTool::symmetry, DrawTool::quickShape,
                            DrawTool::layerFrame};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(static_cast<int>(order[i]), i);
    EXPECT_EQ(drawToolFromName(drawToolName(order[i])), order[i]);
  }
  EXPECT_FALSE(drawToolFromName(QStringLiteral("brush")).has_value());
}

TEST(ChromeState, CopyWithAndClearLabel) {
  const ChromeState& initial = ChromeState::initial();
  EXPECT_EQ(initial.toString(), QStringLiteral("ChromeState(editor, hud=null)"));
  const ChromeState labelled = initial.copyWith({.hudLabel = QStringLiteral("RL7")});
  EXPECT_EQ(labelled.toString(), QStringLiteral("ChromeState(editor, hud=RL7)"));
  EXPECT_FALSE(
      labelled.copyWith({.hudLabel = QStringLiteral("x"), .clearHudLabel = true}).hudLabel.has_value());
  EXPECT_EQ(labelled.copyWith({}), labelled);
  EXPECT_NE(labelled.hash(), initial.hash());
  EXPECT_EQ(strokeTuningHudTabCaption(StrokeTuningHudTab::simulation), QStringLiteral("SIM"));
}

}  // namespace
}  // namespace orv::ui
