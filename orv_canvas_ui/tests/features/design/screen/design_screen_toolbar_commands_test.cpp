#include "orv_canvas_ui/src/features/design/screen/design_screen_toolbar_commands.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/canvas/image_warp_quad.h"

namespace orv::ui {
namespace {

TEST(DesignScreenToolbarCommands, RadialAxesStepFromTheLastCountAndStayWithinTwoToTwelve) {
  struct Case {
    std::int64_t current, lastRadial;
    int step;
    std::int64_t axes;
  } const cases[] = {{0, 6, 1, 7},  {0, 4, -1, 3}, {12, 12, 1, 12},
                     {2, 4, -1, 2}, {5, 9, 1, 6},  {1, 2, -1, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(steppedSymmetryAxes(c.current, c.lastRadial, c.step), c.axes) << c.current << " " << c.step;
}

TEST(DesignScreenToolbarCommands, ASheetHasContentOnceAnyLayerHoldsSomething) {
  testing::StrokeEditor e;
  const auto sheetOf = [](std::vector<DesignLayerPtr> layers) {
    auto sheet = std::make_shared<DesignCanvasSheet>();
    sheet->sceneOrigin = QPointF(9000, 9000);
    sheet->layers =
        std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(std::move(layers)));
    return sheet;
  };
  auto inked = std::make_shared<DesignLayer>();
  inked->strokes.push_back(testing::strokeThrough({QPointF(0, 0), QPointF(10, 10)}));
  auto texted = std::make_shared<DesignLayer>();
  texted->texts.push_back(std::make_shared<TextElement>());
  e.a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::vector<DesignCanvasSheetPtr>{
      sheetOf({std::make_shared<DesignLayer>()}), sheetOf({std::make_shared<DesignLayer>(), inked}),
      sheetOf({texted})}));
  DesignScreenToolbarCommands commands(e.state);
  EXPECT_FALSE(commands._floatingSheetHasContent(0));
  EXPECT_TRUE(commands._floatingSheetHasContent(1));
  EXPECT_TRUE(commands._floatingSheetHasContent(2));
  EXPECT_FALSE(commands._floatingSheetHasContent(7));
}

// An editor with the ruler on, a warped image selected inside a layer box, a marquee and a
// closed contour: everything a tool choice may leave or clear.
struct ToolChoiceEditor : testing::StrokeEditor {
  ToolChoiceEditor() {
    a._tool(DrawTool::pen);
    state._rulerMode = true;
    state._imageWarpQuad = ImageWarpQuad::fromRect(QRectF(0, 0, 10, 10));
    state._imageWarpImageId = QStringLiteral("img");
    a._selectedImageId(QStringLiteral("img"));
    a._selectedLayerBounds(QRectF(0, 0, 50, 50));
    state._marqueePointer = 3;
    state._marqueeStart = QPointF(1, 1);
    state._contourPoints = {QPointF(0, 0), QPointF(9, 0), QPointF(9, 9)};
    state._contourClosed = true;
  }
  DesignScreenToolbarCommands tools() { return DesignScreenToolbarCommands(state); }
  bool warped() const { return state._imageWarpQuad.has_value(); }
};

TEST(DesignScreenToolbarCommands, ToolNamesOfTheToolbars) {
  struct Case {
    const char* name;
    DrawTool tool;
    bool rulerKept, warpKept, imageKept;
  } const cases[] = {
      {"brush", DrawTool::pen, false, false, true},        {"line", DrawTool::pen, false, false, true},
      {"circle", DrawTool::pen, false, false, true},       {"eraser", DrawTool::eraser, false, false, true},
      {"select", DrawTool::select, false, true, false},    {"lasso", DrawTool::select, false, true, false},
      {"color", DrawTool::eyedropper, false, false, true}, {"pan", DrawTool::pan, false, false, false},
      {"text", DrawTool::text, false, false, true},        {"undo", DrawTool::pen, true, true, true},
      {"sparkle", DrawTool::pen, false, false, true},
  };
  for (const Case& c : cases) {
    ToolChoiceEditor e;
    e.tools()._selectCraftTool(QString::fromLatin1(c.name));
    EXPECT_EQ(e.a._tool(), c.tool) << c.name;
    EXPECT_EQ(e.state._rulerMode, c.rulerKept) << c.name;
    EXPECT_EQ(e.warped(), c.warpKept) << c.name;
    EXPECT_EQ(e.a._selectedImageId().has_value(), c.imageKept) << c.name;
  }
  ToolChoiceEditor e;
  e.tools()._selectCraftTool(QStringLiteral("color"));
  EXPECT_TRUE(e.a._eyedropperActive());
  e.tools()._selectCraftTool(QStringLiteral("pan"));
  EXPECT_FALSE(e.a._selectedLayerBounds()) << "pan drops the layer box too";
  e.tools()._selectCraftTool(QStringLiteral("text"));
  e.tools()._selectCraftTool(QStringLiteral("text"));
  EXPECT_EQ(e.a._tool(), DrawTool::pan) << "text twice goes back to pan";
}

TEST(DesignScreenToolbarCommands, UndoByNameUndoesOnlyWhenThereIsAStep) {
  ToolChoiceEditor e;
  int undone = 0;
  e.tools()._selectCraftTool(QStringLiteral("undo"));
  e.state._history.commit([&] { ++undone; }, [] {});
  e.tools()._selectCraftTool(QStringLiteral("undo"));
  EXPECT_EQ(undone, 1);
  EXPECT_TRUE(e.state._rulerMode);
}

TEST(DesignScreenToolbarCommands, SelectionKindsAndUniversalSelect) {
  struct Case {
    const char* mode;
    SelectionWorkflowMode workflow;
    SelectionRasterMode raster;
    bool contourKept, marqueeKept, imageKept;
  } const cases[] = {
      {"rectangle", SelectionWorkflowMode::objectSelect, SelectionRasterMode::rectangle, false, true, true},
      {"oval", SelectionWorkflowMode::objectSelect, SelectionRasterMode::rectangle, false, true, true},
      {"wand", SelectionWorkflowMode::objectSelect, SelectionRasterMode::magicWand, false, true, true},
      {"freehand", SelectionWorkflowMode::drawContour, SelectionRasterMode::none, true, false, false},
      {"spray", SelectionWorkflowMode::objectSelect, SelectionRasterMode::rectangle, false, true, true},
  };
  for (const Case& c : cases) {
    ToolChoiceEditor e;
    e.tools()._setSelectRasterModeFromWorkspace(QString::fromLatin1(c.mode));
    EXPECT_EQ(e.a._tool(), DrawTool::select) << c.mode;
    EXPECT_EQ(e.a._selectionWorkflow(), c.workflow) << c.mode;
    EXPECT_EQ(e.a._selectionRasterMode(), c.raster) << c.mode;
    EXPECT_EQ(!e.state._contourPoints.empty(), c.contourKept) << c.mode;
    EXPECT_EQ(e.state._marqueePointer.has_value(), c.marqueeKept) << c.mode;
    EXPECT_EQ(e.a._selectedImageId().has_value(), c.imageKept) << c.mode;
    EXPECT_TRUE(e.a._selectedLayerBounds()) << c.mode << ": the layer box stays";
  }

  ToolChoiceEditor kept;
  kept.a._selectionWorkflow(SelectionWorkflowMode::drawContour);
  kept.tools()._armaSelezioneTenendoLImmagine();
  EXPECT_EQ(kept.a._selectionWorkflow(), SelectionWorkflowMode::objectSelect);
  EXPECT_EQ(kept.a._selectedImageId(), QStringLiteral("img"));
  EXPECT_FALSE(kept.state._rulerMode);
  EXPECT_TRUE(kept.warped());

  ToolChoiceEditor all;
  all.tools()._enterUniversalSelect();
  EXPECT_EQ(all.a._tool(), DrawTool::select);
  EXPECT_FALSE(all.a._selectedImageId());
  EXPECT_FALSE(all.a._selectedLayerBounds());
  EXPECT_TRUE(all.state._contourPoints.empty());
  EXPECT_FALSE(all.state._contourClosed);
  EXPECT_FALSE(all.state._marqueeStart);

  ToolChoiceEditor cleared;
  cleared.tools()._clearUniversalSelection();
  EXPECT_EQ(cleared.a._tool(), DrawTool::pen) << "the tool stays";
  EXPECT_FALSE(cleared.a._selectedImageId());
  EXPECT_FALSE(cleared.a._selectedLayerBounds());
  EXPECT_TRUE(cleared.state._contourPoints.empty());
}

}  // namespace
}  // namespace orv::ui
