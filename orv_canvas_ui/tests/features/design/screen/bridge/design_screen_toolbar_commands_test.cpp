#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_design_core/src/canvas/geometry/image_warp_quad.h"
#include "platform/src/preferences.h"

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

// A 400 x 400 canvas in the eraser, with six mandala axes, the last radial count 5 and its
// preferences in memory.
struct SymmetryEditor : testing::StrokeEditor {
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
  SymmetryEditor() {
    state._tenantPrefs = &tenant;
    a._tool(DrawTool::eraser);
    testing::setSymmetry(*this, false, false, 6, true);
    a._symmetryLastRadialAxes(5);
  }
  std::optional<Preferences::Value> stored(const char* name) const {
    return store.read(QStringLiteral("orv_canvas_symmetry_%1::ns").arg(QLatin1String(name)));
  }
  DesignScreenToolbarCommands tools() { return DesignScreenToolbarCommands(state); }
};

TEST(DesignScreenToolbarCommands, SymmetrySwitchesAreSavedAndGiveTheCentreAndAnInkTool) {
  using Step = std::function<void(DesignScreenToolbarCommands&)>;
  struct Case {
    const char* name;
    Step step;
    bool vertical, horizontal;
    std::int64_t axes;
    bool mandala;
    DrawTool tool;
  } const cases[] = {
      {"vertical on", [](auto& t) { t._toggleSymmetryMirror(true); }, true, false, 0, false,
       DrawTool::symmetry},
      {"horizontal on", [](auto& t) { t._toggleSymmetryMirror(false); }, false, true, 0, false,
       DrawTool::symmetry},
      {"radial off", [](auto& t) { t._toggleSymmetryRadial(); }, false, false, 0, true, DrawTool::eraser},
      {"step", [](auto& t) { t._stepSymmetryAxes(-1); }, false, false, 5, true, DrawTool::symmetry},
      {"clear", [](auto& t) { t._clearSymmetry(); }, false, false, 0, false, DrawTool::eraser},
  };
  for (const Case& c : cases) {
    SymmetryEditor e;
    auto tools = e.tools();
    c.step(tools);
    EXPECT_EQ(e.a._symmetryVertical(), c.vertical) << c.name;
    EXPECT_EQ(e.a._symmetryHorizontal(), c.horizontal) << c.name;
    EXPECT_EQ(e.a._symmetryAxes(), c.axes) << c.name;
    EXPECT_EQ(e.a._symmetryMandala(), c.mandala) << c.name;
    EXPECT_EQ(e.a._tool(), c.tool) << c.name;
    // What the switches show now is what the next start reads.
    EXPECT_EQ(e.stored("vertical"), Preferences::Value(c.vertical)) << c.name;
    EXPECT_EQ(e.stored("horizontal"), Preferences::Value(c.horizontal)) << c.name;
    EXPECT_EQ(e.stored("axes"), Preferences::Value(qint64(c.axes))) << c.name;
    EXPECT_EQ(e.stored("mandala"), Preferences::Value(c.mandala)) << c.name;
    EXPECT_TRUE(e.stored("last_radial_axes")) << c.name;
    EXPECT_TRUE(e.stored("angle")) << c.name;
  }

  // A mirror switched off leaves the tool; radial on takes the last count.
  SymmetryEditor mirror;
  testing::setSymmetry(mirror, true, false, 0);
  mirror.tools()._toggleSymmetryMirror(true);
  EXPECT_FALSE(mirror.a._symmetryVertical());
  EXPECT_EQ(mirror.a._tool(), DrawTool::eraser);
  mirror.tools()._toggleSymmetryRadial();
  EXPECT_EQ(mirror.a._symmetryAxes(), 5);
  EXPECT_EQ(mirror.a._tool(), DrawTool::symmetry);
  EXPECT_EQ(mirror.state._symmetryCenter, QPointF(200, 200));

  // A placed centre is never moved, and survives clearing; the default one does not.
  SymmetryEditor placed;
  placed.state._symmetryCenter = QPointF(50, 60);
  placed.tools()._stepSymmetryAxes(1);
  placed.tools()._clearSymmetry();
  EXPECT_EQ(placed.state._symmetryCenter, QPointF(50, 60));
  SymmetryEditor middle;
  middle.tools()._stepSymmetryAxes(1);
  EXPECT_EQ(middle.state._symmetryCenter, QPointF(200, 200));
  middle.tools()._clearSymmetry();
  EXPECT_FALSE(middle.state._symmetryCenter);
}

TEST(DesignScreenToolbarCommands, SymmetryEditModeStartsTheVerticalMirrorAndIsNotSaved) {
  SymmetryEditor e;
  testing::setSymmetry(e, false, false, 0);
  e.tools()._toggleSymmetryEdit();
  EXPECT_TRUE(e.a._symmetryVertical());
  EXPECT_TRUE(e.a._symmetryEditMode());
  EXPECT_EQ(e.state._symmetryCenter, QPointF(200, 200));
  e.state._symmetryDragHandle = SymmetryHandleType::center;
  e.tools()._toggleSymmetryEdit();
  EXPECT_FALSE(e.a._symmetryEditMode());
  EXPECT_TRUE(e.a._symmetryVertical()) << "only the handles go";
  EXPECT_FALSE(e.state._symmetryDragHandle);
  EXPECT_TRUE(e.store.keys().isEmpty());
}

}  // namespace
}  // namespace orv::ui
