#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_free_canvas.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {
namespace {

TEST(DesignScreenCanvasArea, SidebarsSitBesideTheSheetAndClearOfTheLeftToolBar) {
  const struct {
    DrawTool tool;
    bool machineSimulation;
    bool ruler;
    double layoutWidth;
    std::optional<double> penLeft, penWidth, machineLeft, measureLeft;
  } cases[] = {
      // M = (1000 - 400) / 2 = 300.
      {DrawTool::eraser, false, false, 1000, 300 - 88, 84, {}, {}},
      {DrawTool::pen, false, false, 1000, 300 - 48, 44, {}, {}},
      {DrawTool::symmetry, false, true, 1000, 300 - 48, 44, {}, 300 - 48},
      // Machine ink with the pen shows the machine sidebar alone.
      {DrawTool::pen, true, false, 1000, {}, {}, 300 - 48, {}},
      // The eraser always shows the eraser sidebar; machine ink is off for it.
      {DrawTool::eraser, true, false, 1000, 300 - 88, 84, {}, {}},
      {DrawTool::machine, true, false, 1000, {}, {}, 300 - 48, {}},
      {DrawTool::select, false, false, 1000, {}, {}, {}, {}},
      // A margin too narrow for the column (here M = 20, and a negative one) puts it 4
      // right of the 40 wide tool bar at the left edge.
      {DrawTool::eraser, false, true, 300, 44, 84, {}, 44},
      {DrawTool::pen, false, false, 440, 44, 44, {}, {}},
      // M = 100 leaves room beside the bar: the column ends 4 short of the sheet again.
      {DrawTool::pen, false, false, 600, 52, 44, {}, {}},
  };
  for (const auto& c : cases) {
    DesignScreenState state{DesignScreenServices{}};
    CanvasStateAccessors a(state);
    a._tool(c.tool);
    state._machineSimulationOn = c.machineSimulation;
    state._rulerMode = c.ruler;
    const CanvasSidebarPlacement p =
        DesignScreenCanvasArea(state)._sidebarPlacement(QSizeF(c.layoutWidth, 700), QSizeF(400, 560));
    const auto leftOf = [](const std::optional<QRectF>& r) {
      return r ? std::optional(r->left()) : std::nullopt;
    };
    SCOPED_TRACE(drawToolName(c.tool).toStdString() + " " + std::to_string(c.layoutWidth));
    EXPECT_EQ(leftOf(p.penOrEraser), c.penLeft);
    if (p.penOrEraser) {
      EXPECT_EQ(p.penOrEraser->width(), *c.penWidth);
      EXPECT_EQ(p.penOrEraser->height(), 700);
    }
    EXPECT_EQ(leftOf(p.machine), c.machineLeft);
    EXPECT_EQ(leftOf(p.measure), c.measureLeft);
  }
}

TEST(DesignScreenCanvasArea, ViewerPansOnlyWithThePanToolAndNothingElseGoingOn) {
  using Setup = void (*)(DesignScreenState&);
  const struct {
    const char* name;
    Setup setup;
    bool portfolio;
    bool pans;
  } cases[] = {
      {"pan tool", [](DesignScreenState&) {}, false, true},
      {"portfolio", [](DesignScreenState&) {}, true, false},
      {"pen tool", [](DesignScreenState& s) { CanvasStateAccessors(s)._tool(DrawTool::pen); }, false, false},
      {"layer frame", [](DesignScreenState& s) { CanvasStateAccessors(s)._tool(DrawTool::layerFrame); },
       false, false},
      {"measure", [](DesignScreenState& s) { s._rulerMode = true; }, false, false},
      {"object pinch", [](DesignScreenState& s) { s._objectPinchActive = true; }, false, false},
      {"two fingers", [](DesignScreenState& s) { s._twoFingerNavActive = true; }, false, false},
      {"three fingers", [](DesignScreenState& s) { s._clusterMaxFingers = 3; }, false, false},
      {"symmetry handle", [](DesignScreenState& s) { s._symmetryDragHandle = SymmetryHandleType::center; },
       false, false},
  };
  for (const auto& c : cases) {
    DesignScreenState state{DesignScreenServices{}};
    CanvasStateAccessors(state)._tool(DrawTool::pan);
    c.setup(state);
    EXPECT_EQ(DesignScreenCanvasArea(state)._viewerPanEnabled(c.portfolio), c.pans) << c.name;
  }
}

TEST(DesignScreenCanvasArea, PainterArgumentsFollowTheSwitchesAndTheState) {
  DesignScreenState state{DesignScreenServices{}};
  CanvasStateAccessors a(state);
  state._layerCache.insert(QStringLiteral("L"), QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
  state._liveStroke = std::make_shared<DrawStroke>();
  state._canvasRepaintTick->setValue(7);
  const DesignScreenCanvasArea area(state);
  const CanvasViewportInputs inputs = area._viewportInputs();

  const struct {
    const char* name;
    MakePainterSwitches switches;
    bool hasRasterCache;
    bool hasTrattoVivoFuori;
  } cases[] = {
      {"base", {.chromeSplit = true}, true, false},
      {"chrome", {.chromeOverlayOnly = true, .chromeSplit = true}, true, true},
      {"sharp ink", {.chromeSplit = true, .soloVettori = true}, false, false},
  };
  for (const auto& c : cases) {
    const DesignCanvasPainter painter = area.makePainter(inputs, c.switches);
    const DesignCanvasPainterInputs& in = painter.inputs();
    SCOPED_TRACE(c.name);
    EXPECT_EQ(in.chromeOverlayOnly, c.switches.chromeOverlayOnly);
    EXPECT_EQ(in.chromeSplit, c.switches.chromeSplit);
    EXPECT_EQ(in.layerRasterCache != nullptr, c.hasRasterCache);
    EXPECT_EQ(in.trattoVivoFuori != nullptr, c.hasTrattoVivoFuori);
    // No engine here: the CPU painters show everything.
    EXPECT_FALSE(in.metalOwnsDocument);
    EXPECT_FALSE(in.metalOwnsInkDisplay);
    EXPECT_EQ(in.activeStroke, state._liveStroke);
    EXPECT_EQ(in.selectionTransformEpoch, 7);
    EXPECT_EQ(in.wetMixFallbackColor, std::optional<quint32>(0xFFFFFFFFu));
    EXPECT_TRUE(in.clipImagesToSheet);
    EXPECT_TRUE(in.isLightBackground);
    EXPECT_TRUE(in.stampInkFlatCompositing && in.flatStampLayerPaint);
    EXPECT_EQ(in.layerRasterCacheRect, nullptr);  // no rectangles yet
    EXPECT_EQ(painter.backgroundColor(), 0xFFFFFFFFu);
    EXPECT_EQ(painter.layers().size(), a._docLayers()->length());
  }
}

TEST(DesignScreenCanvasArea, ImageSelectionReachesThePainterOnlyWithTheSelectTool) {
  const struct {
    DrawTool tool;
    bool warpGrid;
    bool selectedId;
    bool handlesHidden;
  } cases[] = {
      {DrawTool::select, false, true, false},
      {DrawTool::select, true, true, true},
      {DrawTool::pen, false, false, true},
  };
  for (const auto& c : cases) {
    DesignScreenState state{DesignScreenServices{}};
    CanvasStateAccessors a(state);
    a._tool(c.tool);
    a._selectedImageId(QStringLiteral("img"));
    if (c.warpGrid)
      state._imageWarpGrigliaNotifier.setValue(std::make_shared<const GrigliaDeformazione>(
          GrigliaDeformazione::dalRettangolo(QRectF(0, 0, 10, 10))));
    const DesignScreenCanvasArea area(state);
    const DesignCanvasPainter painter = area.makePainter(area._viewportInputs());
    EXPECT_EQ(painter.inputs().selectedImageId.has_value(), c.selectedId)
        << drawToolName(c.tool).toStdString();
    EXPECT_EQ(painter.inputs().hideImageSelectionHandles, c.handlesHidden);
  }
}

TEST(DesignScreenCanvasArea, FreshMachineStrokesOfAnotherLayerAreNotHandedOn) {
  DesignScreenState state{DesignScreenServices{}};
  const DesignLayerPtr active = CanvasStateAccessors(state)._activeLayer();
  ASSERT_TRUE(active);
  state._freshMachineStrokes = {std::make_shared<MachineStroke>(std::vector<MachineDot>{}, 0xFF000000u)};
  state._freshMachineStrokesLayerId = QStringLiteral("other");
  EXPECT_EQ(DesignScreenCanvasArea(state)._viewportInputs().freshMachineStrokes, nullptr);
  state._freshMachineStrokesLayerId = active->id;
  const auto fresh = DesignScreenCanvasArea(state)._viewportInputs().freshMachineStrokes;
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->size(), 1u);
  // Without live machine dots there is no live machine stroke.
  EXPECT_EQ(DesignScreenCanvasArea(state)._viewportInputs().liveMachineStroke, nullptr);
}

TEST(DesignScreenCanvasArea, SheetsWithoutAUsableFrameTakeTheCanvasSizeAtTheMotherZone) {
  DesignScreenState state{DesignScreenServices{}};
  const DesignScreenCanvasArea area(state);
  EXPECT_EQ(area._activeSheetOrigin(), QPointF(3200, 3200));
  const DesignCanvasSheetPtr sheet = CanvasStateAccessors(state)._activeCanvasSheet();
  ASSERT_TRUE(sheet);
  sheet->frameSize = QSizeF(7, 300);
  EXPECT_EQ(area._activeSheetContentSize(), state._sheetPaintSize);
  sheet->frameSize = QSizeF(8, 300);
  EXPECT_EQ(area._activeSheetContentSize(), QSizeF(8, 300));
}

// What the free canvas's holes, the contour cut, the floating-sheet frames and the camera read
// comes from the layout: the canvas size and each section's zone size.
TEST(DesignScreenCanvasArea, ALayoutStoresTheCanvasAndZoneSizesThatTheSheetsAndCameraRead) {
  AppContainer app;
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  const auto epoch = app.container.notifier(unifiedSelectionEpochProvider);
  DesignScreenCanvasArea area(state);
  EXPECT_FALSE(state._activeCanvasSize);
  area._layoutCanvasArea(QSizeF(1000, 700), QSizeF(1000, 700));

  const QSizeF a4 = computeCanvasSizeForDocMm(QSizeF(1000, 700), 297, 210);
  ASSERT_TRUE(state._activeCanvasSize);
  EXPECT_EQ(*state._activeCanvasSize, a4);
  EXPECT_EQ(state._sheetPaintSize, a4);
  const DesignScreenFloatingSheets sheets(state);
  ASSERT_EQ(state._zonePaintSizes.size(), 5u);
  EXPECT_EQ(state._zonePaintSizes.at(WorkspaceMegaSection::editor), a4);
  EXPECT_EQ(state._zonePaintSizes.at(WorkspaceMegaSection::genera),
            sheets._zoneCanvasSizeForBounds(WorkspaceMegaSection::genera, QSizeF(1000, 700)));
  EXPECT_EQ(sheets._motherZonePaintSize(WorkspaceMegaSection::editor), a4);
  const DesignScreenBridge& bridge = *app.container.read(designScreenBridgeProvider);
  EXPECT_EQ(bridge.activeCanvasSize, a4);
  EXPECT_EQ(bridge.zoneCanvasSizes, state._zonePaintSizes);

  // The free canvas leaves a hole where the editor sheet lies.
  DesignScreenFreeCanvas(state)._focusFreeWorkspaceCanvas();
  const std::vector<QRectF> holes = DesignScreenFreeCanvas(state)._freeCanvasSheetHoles(QPointF());
  ASSERT_FALSE(holes.empty());
  EXPECT_EQ(holes.front(), QRectF(kMotherZoneOrigin, a4));

  // The camera can frame the sheet once the area's box is known.
  state._canvasBox = QRectF(0, 0, 1000, 700);
  DesignScreenBridgeZones(state)._centerCameraOnEditor();
  EXPECT_NE(state._viewport().matrix(), identityViewMatrix());

  // The first sizes tell the workspace after the frame; half a unit more is no change.
  const int first = epoch->state();
  app.frames.pumpFrame();
  EXPECT_GT(epoch->state(), first);
  const int settled = epoch->state();
  area._layoutCanvasArea(QSizeF(1000, 700.5), QSizeF(1000, 700.5));
  app.frames.pumpFrame();
  EXPECT_EQ(epoch->state(), settled);
  area._layoutCanvasArea(QSizeF(1000, 702), QSizeF(1000, 702));
  app.frames.pumpFrame();
  EXPECT_GT(epoch->state(), settled);
}

}  // namespace
}  // namespace orv::ui
