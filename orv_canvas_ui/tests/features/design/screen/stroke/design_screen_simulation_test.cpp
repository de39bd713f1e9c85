#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <QLabel>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_alerts.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/simulation/unified_simulation_hud.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "platform/src/base/timer_service.h"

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
  EXPECT_FALSE(e.state._advancedSimulation) << "the tuning package must not report it on";
  EXPECT_FALSE(e.state._blowoutAlertArmed);
  EXPECT_FALSE(e.bridge().simulationMode);
}

// Machine ink whose every needle hit blows out.
void blowingMachine(DesignScreenState& state) {
  state._machineSimulationOn = true;
  state._penUsesMachineSamplerFlag = true;
  auto settings = std::make_shared<TattooMachineSettings>();
  settings->strokeMm = 4.5;
  settings->skinResistance = 0;
  settings->suppressBlowout = false;
  state._machineSettings = settings;
}

TEST(DesignScreenAlerts, PenMovesOfMachineInkFeedTheAlarmFourArmItThreeDoNot) {
  testing::Canvas c;
  blowingMachine(c.state);
  const auto pen = PointerDeviceKind::stylus;
  c.down(1, QPointF(100, 100), pen);
  for (int i = 1; i <= 3; ++i) c.move(1, QPointF(100 + 12 * i, 100), pen);
  ASSERT_FALSE(c.state._liveMachineDots.empty());
  ASSERT_TRUE(c.state._liveMachineDots.back().b);
  EXPECT_EQ(c.state._blowoutStreak, 3);
  EXPECT_FALSE(c.state._blowoutAlertArmed);
  c.move(1, QPointF(148, 100), pen);
  EXPECT_TRUE(c.state._blowoutAlertArmed);
}

TEST(DesignScreenSimulation, AMachineCommitScoresTheStrokeForTheHudAndFeedsTheAlarmFromItsRatio) {
  struct Case {
    int blownOf100;
    bool armed;
  } const cases[] = {{15, false}, {16, true}};
  for (const Case& k : cases) {
    SimEditor e;
    e.state._activeCanvasSize = QSizeF(400, 400);
    e.machineInk();
    QWidget window;
    window.resize(800, 600);
    UnifiedSimulationHud hud(e.app.container, &window);
    hud.setGeometry(window.rect());
    for (int i = 0; i < 100; ++i)
      e.state._liveSamplerDots.push_back(MachineDot{{double(i), 0}, 1, 1, i < k.blownOf100});
    auto stroke = std::make_shared<DrawStroke>();
    stroke->brushId = QStringLiteral("pen.tip.rl3");
    for (int i = 0; i < 40; ++i) stroke->points.emplace_back(QPointF(10 + i * 2.0, 10), 0.6);
    const int before = e.revision();
    CanvasPointerStrokeCommit(e.state)._commitSamplerStrokeFromGesture(stroke, 1'000'000, std::nullopt);
    EXPECT_EQ(e.state._blowoutAlertArmed, k.armed) << k.blownOf100;
    EXPECT_DOUBLE_EQ(e.state._lastBlowoutRatio, k.blownOf100 / 100.0);
    EXPECT_GT(e.revision(), before);
    ASSERT_TRUE(e.bridge().lastStrokeAnalysis);
    EXPECT_TRUE(e.bridge().canOpenLastStrokeAnalysis);
    ASSERT_TRUE(hud.card()) << k.blownOf100;
    // The information display goes 20 s later, and the card with it.
    e.timers.advance(20'000'000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(e.bridge().canOpenLastStrokeAnalysis);
    EXPECT_FALSE(hud.card());
  }
}

TEST(DesignScreenAlerts, TheTopBarShowsTheAlarmAndItsCloseButtonClearsIt) {
  SimEditor e;
  QWidget host;
  host.resize(900, 600);
  TopAlertBar* bar = e.alerts._buildTopAlert(&host, 100);
  EXPECT_TRUE(bar->isHidden());
  e.alerts._armBlowoutAlert();
  ASSERT_FALSE(bar->isHidden());
  EXPECT_EQ(bar->text(), S::current()->t(QStringLiteral("design.machine_blueout_banner")));
  EXPECT_EQ(bar->geometry().topLeft(), QPoint(108, 8));
  EXPECT_EQ(bar->geometry().right() + 1, 900 - 12);
  auto* close = bar->findChild<QToolButton*>(QString::fromLatin1(TopAlertBar::kCloseName));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->toolTip(), S::current()->t(QStringLiteral("common.close")));
  close->click();
  EXPECT_FALSE(e.state._blowoutAlertArmed);
  EXPECT_TRUE(bar->isHidden());
  e.alerts._showTopAlert(QStringLiteral("salvataggio"));
  EXPECT_EQ(bar->text(), QStringLiteral("salvataggio"));
  close->click();
  EXPECT_TRUE(bar->isHidden());
}

}  // namespace
}  // namespace orv::ui
