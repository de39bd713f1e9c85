#include "orv_canvas_ui/src/features/design/screen/design_screen_simulation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_alerts.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_section_state.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/timer_service.h"

namespace orv::ui {
namespace {

struct SimEditor {
  AppContainer app;
  ManualTimerService timers{1'000'000'000};
  DesignScreenState state{DesignScreenServices{.container = &app.container, .timers = &timers}};
  CanvasStateAccessors a{state};
  std::vector<QString> hud;
  DesignScreenAlerts alerts{state, [this](const QString& key) { hud.push_back(key); }};
  std::vector<MachineSessionSummary> summaries;
  std::vector<double> analysisSheets;
  SimulationSheets sheets{
      [this](const MachineSessionSummary& s) { summaries.push_back(s); },
      [this](const MachineStrokeAnalysis&, double ratio) { analysisSheets.push_back(ratio); }};
  DesignScreenSimulation sim{state, sheets};

  DesignScreenBridge& bridge() { return *app.container.read(designScreenBridgeProvider); }
  int revision() { return bridge().simulationRevision->value(); }
  void section(WorkspaceMegaSection s) { app.container.notifier(workspaceSectionProvider)->select(s); }
  void machineInk() {
    state._machineSimulationOn = true;
    a._tool(DrawTool::pen);
  }
  void move(bool blowout) {
    MachineDot dot;
    dot.b = blowout;
    state._liveMachineDots.push_back(dot);
    alerts._feedBlowoutAlarmFromMove();
  }
};

TEST(DesignScreenAlerts, FourBlowingOutMovesArmTheAlarmThreeDoNot) {
  SimEditor e;
  e.machineInk();
  for (int i = 0; i < 3; ++i) e.move(true);
  EXPECT_FALSE(e.state._blowoutAlertArmed);
  e.move(false);
  EXPECT_EQ(e.state._blowoutStreak, 2);
  e.move(true);
  EXPECT_FALSE(e.state._blowoutAlertArmed);  // 3 again
  e.move(true);
  EXPECT_TRUE(e.state._blowoutAlertArmed);
  EXPECT_EQ(e.alerts._topAlertShown(), QStringLiteral("design.machine_blueout_banner"));
  EXPECT_EQ(e.hud, std::vector<QString>{QStringLiteral("design.machine_blueout_warn")});
  e.alerts._closeTopAlert();
  EXPECT_FALSE(e.state._blowoutAlertArmed);
  EXPECT_EQ(e.state._blowoutStreak, 0);
  EXPECT_FALSE(e.alerts._topAlertShown());

  // The streak never goes below zero, and without machine ink nothing is counted.
  e.move(false);
  EXPECT_EQ(e.state._blowoutStreak, 0);
  e.a._tool(DrawTool::eraser);
  for (int i = 0; i < 6; ++i) e.move(true);
  EXPECT_EQ(e.state._blowoutStreak, 0);
}

TEST(DesignScreenAlerts, StrokeRatioAboveFifteenPercentArms) {
  const std::pair<double, bool> cases[] = {{0.0, false}, {0.15, false}, {0.16, true}, {1.0, true}};
  for (auto [ratio, armed] : cases) {
    SimEditor e;
    e.alerts._feedBlowoutAlarmFromStrokeRatio(ratio);
    EXPECT_EQ(e.state._blowoutAlertArmed, armed) << ratio;
  }
  // A plain alert text is dismissed, not cleared as an alarm.
  SimEditor e;
  e.alerts._showTopAlert(QStringLiteral("salvataggio"));
  EXPECT_EQ(e.alerts._topAlertShown(), QStringLiteral("salvataggio"));
  e.alerts._armBlowoutAlert();
  EXPECT_EQ(e.alerts._topAlertShown(), QStringLiteral("design.machine_blueout_banner"));
  e.alerts._clearBlowoutAlert();
  e.alerts._showTopAlert(QStringLiteral("salvataggio"));
  e.alerts._closeTopAlert();
  EXPECT_FALSE(e.state._topAlertText);
}

TEST(DesignScreenSimulation, SessionsPublishOnceEachAndShowASummaryOnlyWithStrokes) {
  SimEditor e;
  e.machineInk();
  const int r0 = e.revision();
  e.sim._toggleSessionRecording();
  EXPECT_EQ(e.revision(), r0 + 1);
  EXPECT_TRUE(e.bridge().sessionRecording);
  e.timers.advance(5'000'000);
  e.sim._toggleSessionRecording();
  EXPECT_EQ(e.revision(), r0 + 2);
  EXPECT_FALSE(e.bridge().sessionRecording);
  EXPECT_TRUE(e.summaries.empty());

  e.sim._startAnalysisSession();
  e.state._sessionRecords.push_back({MachineStrokeAnalysis{}, 0.2});
  e.state._sessionRecords.push_back({MachineStrokeAnalysis{}, 0.0});
  e.timers.advance(2'000'000);
  e.sim._stopAnalysisSession();
  ASSERT_EQ(e.summaries.size(), 1u);
  EXPECT_EQ(e.summaries[0].records().size(), 2u);
  EXPECT_EQ(e.summaries[0].durationUs(), 2'000'000);
  EXPECT_EQ(e.bridge().sessionStrokeCount, 2);

  // Outside the active simulation the toggles do nothing.
  e.section(WorkspaceMegaSection::stencil);
  e.sim._toggleSessionRecording();
  EXPECT_FALSE(e.state._analysisSessionRecording);
  e.sim._toggleBlowoutSimulation();
  EXPECT_TRUE(e.state._machineSettings->suppressBlowout == false);
}

TEST(DesignScreenSimulation, BridgeCommandsAndLastStrokeSheet) {
  SimEditor e;
  e.machineInk();
  e.sim._syncSimulationBridge();
  EXPECT_FALSE(e.bridge().canOpenLastStrokeAnalysis);
  e.state._lastMachineAnalysis = MachineStrokeAnalysis{};
  e.state._lastBlowoutRatio = 0.3;
  e.a._showInfoButton(true);
  e.sim._syncSimulationBridge();
  EXPECT_TRUE(e.bridge().canOpenLastStrokeAnalysis);
  e.bridge().openLastStrokeAnalysis();
  EXPECT_EQ(e.analysisSheets, std::vector<double>{0.3});

  // Blowout on arms nothing; switching it off again clears the alarm.
  EXPECT_TRUE(e.bridge().blowoutSimulation);
  e.bridge().toggleBlowoutSimulation();
  EXPECT_FALSE(e.bridge().blowoutSimulation);
  e.alerts._armBlowoutAlert();
  e.bridge().toggleBlowoutSimulation();
  EXPECT_TRUE(e.bridge().blowoutSimulation);
  e.bridge().toggleBlowoutSimulation();
  EXPECT_FALSE(e.state._blowoutAlertArmed);
}

TEST(DesignScreenSimulation, ToggleFromAnotherSectionMovesToTheEditorThenSwitchesOn) {
  SimEditor e;
  e.section(WorkspaceMegaSection::stencil);
  e.a._penColor(0xFF336699);
  e.sim._toggleSimulationMode();
  EXPECT_EQ(e.state._workspaceSection(), WorkspaceMegaSection::editor);
  QElapsedTimer waited;
  waited.start();
  while (!e.state._machineSimulationOn && waited.elapsed() < 10'000) QCoreApplication::processEvents();
  ASSERT_TRUE(e.state._machineSimulationOn);
  const TattooMachineSettings& m = *e.state._machineSettings;
  EXPECT_EQ(m.needle, TattooNeedlePreset::rl3);
  EXPECT_TRUE(m.suppressBlowout);
  EXPECT_EQ(m.color, 0xFF336699u);
  EXPECT_TRUE(e.state._advancedSimulation);
  EXPECT_EQ(e.a._brushId(), QStringLiteral("pen.tip.rl3"));
  EXPECT_EQ(e.a._tool(), DrawTool::pen);
  EXPECT_TRUE(e.bridge().simulationMode);

  // Leaving the editor switches it off and clears the alarm.
  e.alerts._armBlowoutAlert();
  e.section(WorkspaceMegaSection::stencil);
  e.sim._onSimZoneSectionChange(WorkspaceMegaSection::stencil);
  EXPECT_FALSE(e.state._machineSimulationOn);
  EXPECT_FALSE(e.state._blowoutAlertArmed);
  EXPECT_FALSE(e.bridge().simulationMode);
}

}  // namespace
}  // namespace orv::ui
