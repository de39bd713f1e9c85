#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"

#include <gtest/gtest.h>

#include <variant>

#include <QSlider>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/machine_voltage_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

TEST(SidebarSliderMaps, PositionsAndValuesOfEachSlider) {
  EXPECT_DOUBLE_EQ(brushSidebarPosition(0.5, false), 0);
  EXPECT_DOUBLE_EQ(brushSidebarPosition(200, false), 1);
  EXPECT_DOUBLE_EQ(brushSidebarPosition(500, false), 1);
  EXPECT_NEAR(brushWidthAt(0.5, false), 10, 1e-9);
  EXPECT_DOUBLE_EQ(brushSidebarPosition(120, true), 1);
  EXPECT_NEAR(brushWidthAt(0.5, true), std::sqrt(60.0), 1e-9);
  EXPECT_NEAR(brushWidthAt(2, true), 120, 1e-9);
  EXPECT_NEAR(penNeedleWidthAt(0.5), 6.4, 1e-12);
  EXPECT_DOUBLE_EQ(penNeedleWidthAt(-1), 0.8);
  EXPECT_DOUBLE_EQ(penNeedleSidebarPosition(20), 1);
  EXPECT_DOUBLE_EQ(machineSidebarPosition(8), 0.5);
  EXPECT_DOUBLE_EQ(machineVoltageAt(1), 12);
  EXPECT_DOUBLE_EQ(machineSidebarPosition(3), 0);
}

TEST(SidebarSliderMaps, SkinYearsCaption) {
  const std::shared_ptr<const S> before = S::current();
  S::makeCurrent(std::make_shared<S>(QStringLiteral("en"),
                                     Json{{"design",
                                           {{"anni_pelle_fresco", "Fresh"},
                                            {"aging_one_year", "One year"},
                                            {"aging_years_label", "{n} years"}}}},
                                     std::vector<Json>{}));
  EXPECT_EQ(anniPelleLabel(0), QStringLiteral("Fresh"));
  EXPECT_EQ(anniPelleLabel(-2), QStringLiteral("Fresh"));
  EXPECT_EQ(anniPelleLabel(1.2), QStringLiteral("One year"));
  EXPECT_EQ(anniPelleLabel(7), QStringLiteral("7 years"));
  S::makeCurrent(before);
}

// An editor drawing machine ink on the GPU canvas, whose engine host records every call.
struct MachineEditor {
  DesignScreenState state{DesignScreenServices{}};
  CanvasStateAccessors a{state};
  InProcessEngine engine;
  std::shared_ptr<metal::testing::RecordingMessenger> host =
      std::make_shared<metal::testing::RecordingMessenger>();

  MachineEditor() {
    a._tool(DrawTool::machine);
    a._brushId(QStringLiteral("pen.tip.rl3"));
    state._machineSimulationOn = true;
    state._penUsesMachineSamplerFlag = true;
    state._metalCanvas = std::make_shared<metal::MetalCanvasController>(host);
    state._metalCanvas->initialize(4, 4);
  }
  std::size_t sent() const { return host->calls.size(); }
};

TEST(DesignScreenSidebarSliders, TheMachinePanelsSlidersResendTheBrushToTheEngine) {
  MachineEditor e;
  ASSERT_TRUE(e.a._metalCanvasInputActive());
  ASSERT_TRUE(e.state._machineSettings);
  MachineVoltagePanel* panel = DesignScreenSidebarSliders(e.state)._showVoltagePanel(nullptr);
  std::unique_ptr<MachineVoltagePanel> owned(panel);
  std::size_t before = e.sent();
  panel->slider(QStringLiteral("voltaggio"))->setValue(16);
  EXPECT_DOUBLE_EQ(e.state._machineSettings->voltage, 12);
  EXPECT_EQ(panel->valueText(QStringLiteral("voltaggio")), QStringLiteral("12.0 V"));
  EXPECT_GT(e.sent(), before) << "the voltage stayed on the client";
  before = e.sent();
  panel->slider(QStringLiteral("corsa"))->setValue(0);
  EXPECT_DOUBLE_EQ(e.state._machineSettings->strokeMm, 1.8);
  EXPECT_EQ(panel->valueText(QStringLiteral("corsa")), QStringLiteral("1.8 mm"));
  EXPECT_GT(e.sent(), before) << "the stroke stayed on the client";
}

TEST(DesignScreenSidebarSliders, SkinYearsRedrawOnlyWhenTheyChange) {
  MachineEditor e;
  DesignScreenSidebarSliders sliders(e.state);
  sliders._impostaAnniPelle(14);
  EXPECT_DOUBLE_EQ(e.a._anniPelle(), 10);
  const std::size_t before = e.sent();
  sliders._impostaAnniPelle(10);
  EXPECT_EQ(e.sent(), before);
}

TEST(DesignScreenSidebarSliders, TheSidebarMovesTheToolsOwnValue) {
  MachineEditor e;
  DesignScreenSidebarSliders sliders(e.state);
  const std::size_t before = e.sent();
  sliders._setMachineSidebarValue(0.5);
  EXPECT_DOUBLE_EQ(e.state._machineSettings->voltage, 8);
  EXPECT_GT(e.sent(), before);
  EXPECT_DOUBLE_EQ(sliders._machineSidebarValue(), 0.5);

  e.a._tool(DrawTool::eraser);
  sliders._setBrushSidebarValue(1);
  EXPECT_DOUBLE_EQ(e.a._eraserWidth(), 120);
  EXPECT_DOUBLE_EQ(sliders._brushSidebarValue(), 1);
  e.a._tool(DrawTool::pen);
  sliders._setBrushSidebarValue(0);
  EXPECT_DOUBLE_EQ(e.a._penWidth(), 0.5);
  sliders._setPenNeedleSidebarValue(0.5);
  EXPECT_NEAR(e.a._penWidth(), 6.4, 1e-12);
}

TEST(DesignScreenSidebarSliders, TheEraserAndPenNeedleSlidersKeepTheirWidthsButTheBrushSliderDoesNot) {
  MemoryPreferences store;
  TenantPrefs tenant{store, [] { return std::optional<QString>("ns"); }};
  MachineEditor e;
  e.state._tenantPrefs = &tenant;
  const auto stored = [&store](const char* name) {
    return store.read(QStringLiteral("orv_canvas_%1::ns").arg(QLatin1String(name)));
  };
  DesignScreenSidebarSliders sliders(e.state);
  e.a._tool(DrawTool::pen);
  sliders._setBrushSidebarValue(0.5);
  EXPECT_FALSE(stored("pen_width"));
  sliders._setPenNeedleSidebarValue(0.5);
  ASSERT_TRUE(stored("pen_width"));
  EXPECT_NEAR(std::get<double>(*stored("pen_width")), 6.4, 1e-12);
  e.a._tool(DrawTool::eraser);
  sliders._setBrushSidebarValue(1);
  ASSERT_TRUE(stored("eraser_width"));
  EXPECT_DOUBLE_EQ(std::get<double>(*stored("eraser_width")), 120);
  EXPECT_TRUE(stored("eraser_brush_id"));
}

}  // namespace
}  // namespace orv::ui
