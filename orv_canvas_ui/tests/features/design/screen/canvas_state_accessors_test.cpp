#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"

#include <gtest/gtest.h>

#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"
#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/telemetry/registro_tempi_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

DesignLayerList::Lista threeLayers(const QString& prefix) {
  auto list = std::make_shared<std::vector<DesignLayerPtr>>();
  for (int i = 1; i <= 3; ++i) {
    list->push_back(std::make_shared<DesignLayer>(DesignLayer{.name = prefix + QString::number(i)}));
  }
  return list;
}

struct Editor {
  DesignScreenState state{DesignScreenServices{}};
  CanvasStateAccessors a{state};
};

TEST(CanvasStateAccessors, EditedLayerListFollowsTheNavigationSection) {
  for (DesignNavSection section :
       {DesignNavSection::mannequin, DesignNavSection::editor, DesignNavSection::stencil}) {
    Editor e;
    e.a._navSection(section);
    const auto sheetLayersBefore = e.a._layers()->inner();
    const auto mannequinBefore = e.a._mannequinLayers()->inner();
    const auto fresh = threeLayers("n");
    e.a._docLayers(fresh);
    const bool mannequin = section == DesignNavSection::mannequin;
    EXPECT_EQ(e.a._mannequinLayers()->inner(), mannequin ? fresh : mannequinBefore);
    EXPECT_EQ(e.a._layers()->inner(), mannequin ? sheetLayersBefore : fresh);
    e.a._docActiveLayerIdx(2);
    EXPECT_EQ(e.a._mannequinActiveLayerIdx(), mannequin ? 2 : 0);
    EXPECT_EQ(e.a._activeLayerIdx(), mannequin ? 0 : 2);
  }
}

TEST(CanvasStateAccessors, ActiveLayerClampsTheIndex) {
  Editor e;
  e.a._layers(threeLayers("l"));
  for (const auto& [index, name] : std::vector<std::pair<int, QString>>{{7, "l3"}, {-1, "l1"}, {1, "l2"}}) {
    e.a._activeLayerIdx(index);
    ASSERT_TRUE(e.a._activeLayer()) << index;
    EXPECT_EQ(e.a._activeLayer()->name, name) << index;
  }
  e.a._layers(std::make_shared<std::vector<DesignLayerPtr>>());
  EXPECT_FALSE(e.a._activeLayer());
}

TEST(CanvasStateAccessors, SheetLayersAndFreeCanvas) {
  Editor e;
  EXPECT_EQ(e.a._sheetLayers(-1), e.a._mannequinLayers());
  EXPECT_EQ(e.a._sheetLayers(0), e.a._layers());
  EXPECT_FALSE(e.a._sheetLayers(1));
  EXPECT_FALSE(e.a._sheetLayers(-2));
  EXPECT_FALSE(e.a._activeSheetIsFreeCanvas());
  e.a._activeCanvasSheet()->freeCanvas = true;
  EXPECT_TRUE(e.a._activeSheetIsFreeCanvas());
  e.a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>());
  EXPECT_FALSE(e.a._activeSheetIsFreeCanvas());
}

TEST(CanvasStateAccessors, EraserSettersClamp) {
  Editor e;
  const struct {
    double width, storedWidth, strength, storedStrength;
  } cases[] = {{200, 120, 0, 0.05}, {0.1, 0.5, 2, 1}, {30, 30, 0.4, 0.4}};
  for (const auto& c : cases) {
    e.a._eraserWidth(c.width);
    e.a._eraserStrength(c.strength);
    EXPECT_EQ(e.a._eraserWidth(), c.storedWidth) << c.width;
    EXPECT_EQ(e.a._eraserStrength(), c.storedStrength) << c.strength;
  }
  e.a._penWidth(500);
  EXPECT_EQ(e.a._penWidth(), 500);
  EXPECT_EQ(e.a._eraserStrokeBrushId(), "vector.classic");
  e.a._eraserBrushId("stamp.gomma");
  EXPECT_EQ(e.a._eraserStrokeBrushId(), "stamp.gomma");
}

TEST(CanvasStateAccessors, ToolSetterLeavesABreadcrumbOnlyOnChange) {
  Editor e;
  SessionSentinel::breadcrumb(QStringLiteral("test.marker"));
  const auto before = SessionSentinel::recentBreadcrumbs();
  e.a._tool(DrawTool::pan);
  EXPECT_EQ(SessionSentinel::recentBreadcrumbs(), before);
  e.a._tool(DrawTool::eraser);
  const auto& after = SessionSentinel::recentBreadcrumbs();
  ASSERT_NE(after, before);
  EXPECT_EQ(after.back().phase, "strumento");
  EXPECT_EQ(after.back().detail, "eraser");
  EXPECT_EQ(after[after.size() - 2].phase, "test.marker");
  EXPECT_EQ(e.a._tool(), DrawTool::eraser);
}

TEST(CanvasStateAccessors, ClearingTheHudLabelKeepsTheRest) {
  Editor e;
  e.a._showInfoButton(true);
  e.a._hudLabel(QStringLiteral("Zoom"));
  EXPECT_EQ(e.a._hudLabel(), "Zoom");
  e.a._hudLabel(std::nullopt);
  EXPECT_FALSE(e.a._hudLabel());
  EXPECT_TRUE(e.a._showInfoButton());
}

TEST(CanvasStateAccessors, QuickShapeNeedsPenOrEraserAndStrength) {
  Editor e;
  const struct {
    DrawTool tool;
    int strength;
    bool enabled;
  } cases[] = {{DrawTool::machine, 50, false}, {DrawTool::machine, 100, false},
               {DrawTool::pen, 0, false},      {DrawTool::pen, 1, true},
               {DrawTool::eraser, 50, true},   {DrawTool::symmetry, 50, false}};
  for (const auto& c : cases) {
    e.a._tool(c.tool);
    e.state._quickShapeStrength = c.strength;
    EXPECT_EQ(e.a._quickShapeEnabled(), c.enabled) << drawToolName(c.tool).toStdString() << " " << c.strength;
  }
}

// One row per combination of tool, simulation, sampler flag, brush id and engine.
struct InkCase {
  DrawTool tool;
  bool simulation;
  bool samplerFlag;
  const char* brushId;
  bool engine;
  bool penUsesSampler, samplerInk, machineInk, conAghi, input, pen;
};

TEST(CanvasStateAccessors, InkAndGpuModes) {
  const InkCase cases[] = {
      // Pen needle tips through the sampler, no simulation.
      {DrawTool::pen, false, true, "pen.tip.rl3", true, true, true, false, true, true, false},
      // Plain pen ink.
      {DrawTool::pen, false, false, "pen.tip.rl3", true, false, false, false, false, true, true},
      {DrawTool::pen, false, true, "vector.classic", true, false, false, false, false, true, true},
      {DrawTool::symmetry, false, false, "vector.classic", true, false, false, false, false, true, true},
      // The simulation turns the pen into machine ink.
      {DrawTool::pen, true, true, "vector.classic", true, false, true, true, false, true, false},
      {DrawTool::pen, true, false, "vector.classic", true, false, false, true, false, true, false},
      {DrawTool::machine, true, true, "pen.tip.rl3", true, true, true, true, false, true, false},
      {DrawTool::machine, false, true, "pen.tip.rl3", true, true, false, false, false, false, false},
      // Symmetry under the simulation: pen ink, but not machine ink, and the sampler is off.
      {DrawTool::symmetry, true, false, "vector.classic", true, false, false, false, false, false, false},
      // Tools without GPU ink.
      {DrawTool::eraser, false, false, "vector.classic", true, false, false, false, false, false, false},
      // Without the engine nothing reaches the GPU canvas.
      {DrawTool::pen, false, false, "vector.classic", false, false, false, false, false, false, false},
      {DrawTool::pen, false, true, "pen.tip.rl3", false, true, true, false, true, false, false},
  };
  for (const auto& c : cases) {
    Editor e;
    e.a._tool(c.tool);
    e.a._brushId(QString::fromLatin1(c.brushId));
    e.state._machineSimulationOn = c.simulation;
    e.state._penUsesMachineSamplerFlag = c.samplerFlag;
    std::optional<InProcessEngine> engine;
    if (c.engine) {
      engine.emplace();
      giveGpuClient(e.state);
    }
    const std::string row = drawToolName(c.tool).toStdString() + " sim=" + std::to_string(c.simulation) +
                            " flag=" + std::to_string(c.samplerFlag) + " " + c.brushId +
                            " engine=" + std::to_string(c.engine);
    EXPECT_EQ(e.a._penUsesMachineSampler(), c.penUsesSampler) << row;
    EXPECT_EQ(e.a._activeMachineSamplerInk(), c.samplerInk) << row;
    EXPECT_EQ(e.a._useMachineInk(), c.machineInk) << row;
    EXPECT_EQ(e.a._trattoConAghi(), c.conAghi) << row;
    EXPECT_EQ(e.a._metalCanvasInputActive(), c.input) << row;
    EXPECT_EQ(e.a._metalCanvasPenActive(), c.pen) << row;
  }
}

TEST(CanvasStateAccessors, SimulationCountsOnlyInTheEditorSection) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  CanvasStateAccessors a(state);
  a._tool(DrawTool::pen);
  state._machineSimulationOn = true;
  EXPECT_TRUE(a._activeMachineSimulation());
  EXPECT_TRUE(a._useMachineInk());
  app.container.notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::stencil);
  EXPECT_FALSE(a._activeMachineSimulation());
  EXPECT_FALSE(a._useMachineInk());
  app.container.notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::editor);
  EXPECT_TRUE(a._activeMachineSimulation());
  // Without a workspace the editor counts as shown.
  Editor headless;
  headless.state._machineSimulationOn = true;
  EXPECT_TRUE(headless.a._activeMachineSimulation());
}

TEST(CanvasStateAccessors, GpuOverlayAndEraserOnAFreeCanvas) {
  Editor e;
  e.a._tool(DrawTool::eraser);
  {
    InProcessEngine engine;
    EXPECT_TRUE(finestraGpuDisponibile());
    // No GPU canvas client yet: the start-up has not made it.
    EXPECT_FALSE(e.a._metalCanvasOverlayVisible());
    giveGpuClient(e.state);
    EXPECT_TRUE(e.a._metalCanvasOverlayVisible());
    EXPECT_TRUE(e.a._metalCanvasEraserActive());
    e.a._activeCanvasSheet()->freeCanvas = true;
    EXPECT_FALSE(e.a._grigioSenzaGpu());
    EXPECT_TRUE(e.a._metalCanvasOverlayVisible());
  }
  // The engine gone: the free canvas is drawn grey on the CPU and nothing goes to the GPU.
  EXPECT_FALSE(finestraGpuDisponibile());
  EXPECT_TRUE(e.a._grigioSenzaGpu());
  EXPECT_FALSE(e.a._metalCanvasOverlayVisible());
  EXPECT_FALSE(e.a._metalCanvasEraserActive());
  e.a._activeCanvasSheet()->freeCanvas = false;
  EXPECT_FALSE(e.a._grigioSenzaGpu());
}

TEST(CanvasStateAccessors, BucketOnTheGpuNeedsTheEngineInstance) {
  Editor e;
  e.a._tool(DrawTool::pen);
  e.a._brushId(QStringLiteral("stamp.secchiello"));
  EXPECT_FALSE(e.a._secchielloAttivo());
  InProcessEngine engine;
  giveGpuClient(e.state);
  EXPECT_TRUE(e.a._secchielloAttivo());
  e.a._tool(DrawTool::machine);
  EXPECT_FALSE(e.a._secchielloAttivo());
  e.a._tool(DrawTool::pen);
  e.a._brushId(QStringLiteral("vector.classic"));
  EXPECT_FALSE(e.a._secchielloAttivo());
}

TEST(CanvasStateAccessors, PenNeedleSamplerSettings) {
  Editor e;
  e.a._tool(DrawTool::pen);
  e.a._brushId(QStringLiteral("pen.tip.rl3"));
  e.state._penUsesMachineSamplerFlag = true;
  const auto settings = e.a._activeSamplerSettings();
  EXPECT_EQ(settings, e.state._penNeedleSettings);
  EXPECT_EQ(settings->voltage, 11.5);
  EXPECT_TRUE(settings->suppressBlowout);
  EXPECT_EQ(settings->needle, TattooNeedlePreset::rl3);
  EXPECT_FALSE(settings->agoPx);  // no layout yet
  EXPECT_FALSE(e.a._agoPxDelTratto());
  EXPECT_EQ(e.a._pelleDelTratto(), 0.0);
  ASSERT_TRUE(e.a._aghiDelTratto());
  EXPECT_GE(*e.a._aghiDelTratto(), 3);
}

TEST(CanvasStateAccessors, NeedlePixelSize) {
  const struct {
    double frameWidth, docWidthMm, radiusScale;
    std::optional<double> px;
  } cases[] = {{800, 200, 1, 1.4},
               {800, 200, 5, 4.2},
               {800, 200, 0.1, 0.35},
               {800, 0, 1, 1.4},
               {0, 200, 1, std::nullopt}};
  for (const auto& c : cases) {
    Editor e;
    e.a._tool(DrawTool::pen);
    e.a._brushId(QStringLiteral("pen.tip.rl3"));
    e.state._penUsesMachineSamplerFlag = true;
    e.state._activeCanvasSize = QSizeF(c.frameWidth, 600);
    e.state._docWidthMm = c.docWidthMm;
    e.state._needleLiveTuning.radiusScale = c.radiusScale;
    const auto px = e.a._agoPxDelTratto();
    ASSERT_EQ(px.has_value(), c.px.has_value()) << c.frameWidth << " " << c.docWidthMm;
    if (c.px) {
      EXPECT_NEAR(*px, *c.px, 1e-12) << c.frameWidth << " " << c.docWidthMm << " " << c.radiusScale;
      EXPECT_EQ(e.a._activeSamplerSettings()->agoPx, px);
    }
  }
}

TEST(CanvasStateAccessors, MachineInkUsesTheMachineNeedle) {
  Editor e;
  e.a._tool(DrawTool::machine);
  e.state._machineSimulationOn = true;
  e.state._activeCanvasSize = QSizeF(800, 600);
  e.state._docWidthMm = 200;
  e.state._machineSettings->needleDiameterMm = 0.5;
  EXPECT_NEAR(*e.a._agoPxDelTratto(), 2.0, 1e-12);
  EXPECT_EQ(e.a._activeSamplerSettings(), e.state._machineSettings);
  // A machine that suppresses blowout samples through a fresh pen-parity copy.
  e.state._machineSettings->suppressBlowout = true;
  const auto parity = e.a._activeSamplerSettings();
  EXPECT_NE(parity, e.state._machineSettings);
  EXPECT_EQ(parity->needle, e.state._machineSettings->needle);
  EXPECT_NEAR(*parity->agoPx, 2.0, 1e-12);
}

TEST(CanvasStateAccessors, PenNeedleAlphaHasAFloor) {
  Editor e;
  e.a._penColor(0x80123456);
  e.a._penOpacity(0.05);
  const quint32 color = e.a._penNeedleMachineSettings()->color;
  EXPECT_EQ(color >> 24, 10u);  // 0.04 of 255, rounded
  EXPECT_EQ(color & 0xFFFFFFu, 0x123456u);
  e.a._penOpacity(1);
  EXPECT_EQ(e.a._penNeedleMachineSettings()->color >> 24, 0x80u);
}

TEST(CanvasStateAccessors, PenStabilisationFollowsTheRegisteredBrush) {
  Editor e;
  e.a._brushId(QStringLiteral("test.unregistered"));
  EXPECT_EQ(e.a._penStabilization(), 0.35);
  e.a._penStabilization(-2);
  EXPECT_EQ(e.a._penStabilization(), 0.0);

  auto brush = std::make_shared<StampBrush>();
  brush->id = QStringLiteral("test.accessors.stabilizer");
  brush->streamline = 0.2;
  BrushRegistry::instance().registerBrush(brush);
  e.a._brushId(brush->id);
  EXPECT_EQ(e.a._penStabilization(), 0.2);
  e.a._penStabilization(1.7);
  EXPECT_EQ(brush->streamline, 1.0);
  EXPECT_EQ(e.state._storedPenStabilization, 1.0);
  BrushRegistry::instance().removeById(brush->id);
}

TEST(CanvasStateAccessors, SmoothTipRestartsTheLineCorrection) {
  Editor e;
  e.state._lineCorrectionPreview.setValue(std::make_pair(QPointF(1, 1), QPointF(2, 2)));
  e.state._penRestAdvancedMs = 12;
  e.state._penRestEvent = PointerEvent{};
  e.a._penSmoothTip(QPointF(5, 6));
  EXPECT_EQ(e.a._penSmoothTip(), QPointF(5, 6));
  EXPECT_FALSE(e.state._lineCorrectionPreview.value());
  EXPECT_FALSE(e.state._penRestEvent);
  EXPECT_EQ(e.state._penRestAdvancedMs, 0.0);

  e.state._lineCorrectionPreview.setValue(std::make_pair(QPointF(1, 1), QPointF(2, 2)));
  e.a._drawingPointerId(4);
  EXPECT_TRUE(e.state._lineCorrectionPreview.value());
  e.a._drawingPointerId(std::nullopt);
  EXPECT_FALSE(e.state._lineCorrectionPreview.value());
  EXPECT_FALSE(e.state._drawingPointerId);
}

TEST(CanvasStateAccessors, ARemountedScreenGetsFreshSessionsAndDocument) {
  ManualFrameScheduler frames;
  ProviderContainer container{{frameSchedulerProvider.overrideWithValue(&frames),
                               canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
  auto first = std::make_unique<DesignScreenState>(designScreenServicesOf(container));
  CanvasStateAccessors(*first)._tool(DrawTool::eraser);
  CanvasStateAccessors(*first)._navSection(DesignNavSection::mannequin);
  CanvasStateAccessors(*first)._selectedImageId(QStringLiteral("img_1"));
  EXPECT_EQ(container.read(toolStateProvider).tool, DrawTool::eraser);
  EXPECT_EQ(container.read(chromeStateProvider).navSection, DesignNavSection::mannequin);

  DesignScreenState second(designScreenServicesOf(container));
  CanvasStateAccessors a(second);
  EXPECT_EQ(a._tool(), ToolState::initial().tool);
  EXPECT_EQ(a._navSection(), ChromeState::initial().navSection);
  EXPECT_FALSE(a._selectedImageId());
  EXPECT_NE(&a._transformCtrl(), &CanvasStateAccessors(*first)._transformCtrl());
  // The older screen's writes no longer reach the providers.
  CanvasStateAccessors(*first)._tool(DrawTool::text);
  EXPECT_EQ(container.read(toolStateProvider).tool, ToolState::initial().tool);
  first.reset();
  a._tool(DrawTool::pen);
  EXPECT_EQ(container.read(toolStateProvider).tool, DrawTool::pen);
}

TEST(CanvasStateAccessors, TransformChangeRaisesTheEpochAndSyncsOutsideTwoFingerNavigation) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  CanvasStateAccessors a(state);
  const auto pushes = [&app] { return app.container.read(unifiedSelectionEpochProvider); };
  const std::int64_t start = a._canvasTransformEpoch();
  a._symmetryAxes(4);
  a._onCanvasTransformChanged();
  EXPECT_EQ(a._canvasTransformEpoch(), start + 1);
  EXPECT_EQ(pushes(), 1);
  EXPECT_TRUE(app.container.read(designScreenBridgeProvider)->symmetryRadial);
  state._twoFingerNavActive = true;
  a._symmetryAxes(0);
  a._onCanvasTransformChanged();
  EXPECT_EQ(a._canvasTransformEpoch(), start + 2);
  EXPECT_EQ(pushes(), 1);
  EXPECT_TRUE(app.container.read(designScreenBridgeProvider)->symmetryRadial);
}

TEST(CanvasStateAccessors, ViewFingerprintAndZoom) {
  ViewMatrix m = identityViewMatrix();
  EXPECT_EQ(vistaFingerprint(m), 7.0);
  m[0] = 2;
  m[1] = 0.5;
  m[12] = 10;
  m[13] = -4;
  EXPECT_EQ(vistaFingerprint(m), 14 + 2.5 + 30 - 4);
  EXPECT_EQ(vistaZoomX100(1.0), 100);
  EXPECT_EQ(vistaZoomX100(1.235), 124);
  EXPECT_EQ(vistaZoomX100(0.005), 1);
}

TEST(CanvasStateAccessors, SettledViewTrackerReportsGesturesToTheRecorder) {
  RecordingTimer timer;
  DesignScreenState state{DesignScreenServices{}};
  VistaFerma& vista = state._vistaFerma();
  EXPECT_EQ(&vista, &state._vistaFerma());
  ViewMatrix m = identityViewMatrix();
  m[0] = m[5] = 1.5;
  m[12] = 10;
  vista.inizia(GestoDiVista::dueDita);
  RegistroTempiDisegno::concedi(false);
  state._viewport().transformController().setValue(m);  // not granted: no fingerprint
  RegistroTempiDisegno::concedi(true);
  m[13] = 2;
  state._viewport().transformController().setValue(m);
  vista.finisci(GestoDiVista::dueDita);
  ASSERT_EQ(timer.recorded.size(), 1u);
  EXPECT_EQ(timer.recorded[0].nome, "misura.vista");
  const Json& view = *timer.recorded[0].valori;
  EXPECT_EQ(view["zoom_inizio_x100"], 100);
  EXPECT_EQ(view["cambi"], 1);
  EXPECT_EQ(view["zoom_fine_x100"], 150);
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
}

TEST(CanvasStateAccessors, AViewGestureThatChangedNothingIsNotRecorded) {
  RecordingTimer timer;
  DesignScreenState state{DesignScreenServices{}};
  VistaFerma& vista = state._vistaFerma();
  vista.inizia(GestoDiVista::dueDita);
  ASSERT_TRUE(RegistroTempiDisegno::aperta());
  vista.finisci(GestoDiVista::dueDita);
  EXPECT_TRUE(timer.recorded.empty());
  EXPECT_FALSE(RegistroTempiDisegno::aperta());
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(CanvasStateAccessors, OverlayBackRegistersWithTheWorkspaceBackController) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  CanvasStateAccessors a(state);
  std::vector<std::string> calls;
  const auto remove =
      a._registraOverlayBack([&] { calls.push_back("first"); }, [&] { calls.push_back("back"); });
  ASSERT_TRUE(remove);
  const auto back = app.container.read(canvasBackControllerProvider);
  EXPECT_TRUE(back->_closeTopOverlay());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "back"}));

  const auto again = a._registraOverlayBack({}, [&] { calls.push_back("again"); });
  ASSERT_TRUE(again);
  (*again)();
  EXPECT_FALSE(back->_closeTopOverlay());
}

TEST(CanvasStateAccessors, OverlayBackIsNoneWithoutAReachableBackController) {
  std::vector<std::string> calls;
  Editor headless;
  EXPECT_FALSE(headless.a._registraOverlayBack([&] { calls.push_back("first"); }, [] {}));
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  // The host configuration is missing: reading the provider fails.
  ManualFrameScheduler frames;
  ProviderContainer bare{{frameSchedulerProvider.overrideWithValue(&frames)}};
  DesignScreenServices services;
  services.container = &bare;
  DesignScreenState state(std::move(services));
  EXPECT_FALSE(CanvasStateAccessors(state)._registraOverlayBack({}, [] {}));
}

}  // namespace
}  // namespace orv::ui
