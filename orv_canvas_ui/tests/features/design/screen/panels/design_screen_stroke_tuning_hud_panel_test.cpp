#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/widgets/design_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/widgets/design_technique_hud.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

CanvasHostConfig withDeveloperTools(bool on) {
  CanvasHostConfig host;
  host.chrome.devTools = on;
  return host;
}

// An editor with the engine and its GPU canvas, its chrome over a 900 x 700 canvas area.
struct TuningScreen {
  InProcessEngine engine;
  AppContainer app;
  ManualTimerService timers{1'000'000};
  DesignScreenState state{DesignScreenServices{.container = &app.container, .timers = &timers}};
  QWidget host;
  std::unique_ptr<CanvasStackChrome> chrome;

  explicit TuningScreen(bool devTools) : app(withDeveloperTools(devTools)) {
    giveGpuClient(state);
    host.resize(900, 700);
    chrome = std::make_unique<CanvasStackChrome>(state, &host);
  }
  ~TuningScreen() { chrome.reset(); }
  void rebuild() { state._overlayRepaintTick.setValue(state._overlayRepaintTick.value() + 1); }
  // Widgets retired by their own taps go now.
  static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  QPushButton* toggle() const { return qobject_cast<QPushButton*>(chrome->tuningToggle()); }
};

TEST(DesignScreenStrokeTuningHudPanel, WithoutDeveloperToolsNeitherTheToggleNorThePanelShows) {
  TuningScreen screen(false);
  EXPECT_FALSE(screen.chrome->tuningToggle());
  CanvasStateAccessors(screen.state)._strokeTuningHudEnabled(true);
  screen.state._techniqueLegacyHud = true;
  screen.rebuild();
  EXPECT_FALSE(screen.chrome->techniquePanel());
  EXPECT_FALSE(screen.chrome->tuningPanel());
}

TEST(DesignScreenStrokeTuningHudPanel, TheToggleOpensTheLayerAndTheTuningPanelTakesTheTechniquePlace) {
  TuningScreen screen(true);
  ASSERT_TRUE(screen.toggle());
  EXPECT_EQ(screen.toggle()->geometry(), QRect(900 - 12 - 40, 8, 40, 40));
  EXPECT_FALSE(screen.toggle()->property("on").toBool());
  screen.toggle()->click();
  screen.settle();
  EXPECT_TRUE(CanvasStateAccessors(screen.state)._strokeTuningHudEnabled());
  ASSERT_TRUE(screen.toggle());
  EXPECT_TRUE(screen.toggle()->property("on").toBool());
  ASSERT_TRUE(screen.chrome->techniquePanel());

  screen.chrome->techniquePanel()
      ->findChild<QPushButton*>(QStringLiteral("technique-engine-tuning"))
      ->click();
  screen.settle();
  EXPECT_FALSE(screen.chrome->techniquePanel());
  DesignStrokeTuningHud* panel = screen.chrome->tuningPanel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->pos(), QPoint(8, 8));
  EXPECT_EQ(panel->tab(), StrokeTuningHudTab::pen);

  // A slider reaches the editor's live tuning and the panel stays under the finger.
  auto* slider = panel->findChild<QWidget*>(QStringLiteral("tuning-live-skinBleed"))->findChild<QSlider*>();
  slider->setValue(400);
  screen.settle();
  EXPECT_DOUBLE_EQ(screen.state._needleLiveTuning.skinBleed, 0.4);
  EXPECT_EQ(screen.chrome->tuningPanel(), panel);
  EXPECT_EQ(slider->value(), 400);

  panel->findChild<QPushButton*>(QStringLiteral("tuning-tab-simulation"))->click();
  screen.settle();
  EXPECT_EQ(CanvasStateAccessors(screen.state)._strokeTuningHudTab(), StrokeTuningHudTab::simulation);
  ASSERT_TRUE(screen.chrome->tuningPanel());
  EXPECT_EQ(screen.chrome->tuningPanel()->tab(), StrokeTuningHudTab::simulation);

  screen.chrome->tuningPanel()->findChild<QToolButton*>(QStringLiteral("tuning-close"))->click();
  screen.settle();
  EXPECT_FALSE(screen.chrome->tuningPanel());
  EXPECT_TRUE(screen.chrome->techniquePanel()) << "back to the technique panel";

  screen.toggle()->click();
  screen.settle();
  EXPECT_FALSE(CanvasStateAccessors(screen.state)._strokeTuningHudEnabled());
  EXPECT_FALSE(screen.chrome->techniquePanel());
}

TEST(DesignScreenStrokeTuningHudPanel, TheSimulationPatchKeepsTheDiameterAndDropsResolvedTunings) {
  TuningScreen screen(true);
  DesignScreenState& s = screen.state;
  s._resolvedLiveTunings.insert(QStringLiteral("sim:rl7"), NeedleStrokeLiveTuning{});
  // Without a simulation machine yet, the patch makes one.
  s._machineSettings.reset();
  DesignScreenStrokeTuningHud(s)._hudPatchSimSettings([](TattooMachineSettings& m) {
    m.needleDiameterMm = 0.2;
    m.skinResistance = 0.1;
  });
  ASSERT_TRUE(s._machineSettings);
  EXPECT_DOUBLE_EQ(s._machineSettings->skinResistance, 0.1);
  EXPECT_DOUBLE_EQ(s._penNeedleDiameterMm, 0.2);
  EXPECT_TRUE(s._resolvedLiveTunings.isEmpty());
}

TEST(DesignScreenStrokeTuningHudPanel, ANeedleIsThePensAndOnTheSimulationTabAlsoTheSimulations) {
  BrushRegistryRestore restore;
  for (const StrokeTuningHudTab tab : {StrokeTuningHudTab::pen, StrokeTuningHudTab::simulation}) {
    TuningScreen screen(true);
    DesignScreenState& s = screen.state;
    s._machineSettings = std::make_shared<TattooMachineSettings>();
    s._machineSettings->needle = TattooNeedlePreset::rl3;
    CanvasStateAccessors(s)._strokeTuningHudTab(tab);
    orv::testing::waitTask(DesignScreenStrokeTuningHud(s)._hudApplyNeedle(TattooNeedlePreset::rl11));
    EXPECT_EQ(s._penNeedlePreset, TattooNeedlePreset::rl11);
    EXPECT_EQ(CanvasStateAccessors(s)._brushId(), QStringLiteral("pen.tip.rl11"));
    EXPECT_EQ(s._machineSettings->needle,
              tab == StrokeTuningHudTab::simulation ? TattooNeedlePreset::rl11 : TattooNeedlePreset::rl3);
    EXPECT_TRUE(BrushRegistry::instance().byId(QStringLiteral("pen.tip.rl11")));
  }
}

TEST(DesignScreenStrokeTuningHudPanel, TurningTheAdvancedSimulationOffAbandonsTheStrokeBeingDrawn) {
  TuningScreen screen(true);
  DesignScreenState& s = screen.state;
  s._machineSimulationOn = true;
  s._advancedSimulation = true;
  s._liveStroke = std::make_shared<DrawStroke>();
  CanvasStateAccessors(s)._drawingPointerId(3);
  s._quickShapeHeld = QuickShapeGeometry{};
  s._quickShapePoints = {QPointF(1, 1), QPointF(2, 2)};
  s._blowoutAlertArmed = true;
  s._blowoutStreak = 4;
  s._topAlertText = QStringLiteral("blowout");
  s._resolvedLiveTunings.insert(QStringLiteral("sim:rl7"), NeedleStrokeLiveTuning{});
  orv::testing::waitTask(DesignScreenStrokeTuningHud(s)._hudSetMachineAdvancedSimulation(false));
  EXPECT_FALSE(s._advancedSimulation);
  EXPECT_FALSE(s._machineSimulationOn);
  EXPECT_FALSE(s._liveStroke);
  EXPECT_FALSE(s._drawingPointerId);
  EXPECT_FALSE(s._quickShapeHeld);
  EXPECT_TRUE(s._quickShapePoints.empty());
  EXPECT_FALSE(s._blowoutAlertArmed);
  EXPECT_EQ(s._blowoutStreak, 0);
  EXPECT_FALSE(s._topAlertText);
  EXPECT_TRUE(s._resolvedLiveTunings.isEmpty());
}

TEST(DesignScreenStrokeTuningHudPanel, TheStylesBodyAndSnapshotFollowTheEditorsStyleList) {
  TuningScreen screen(true);
  EditorImageGenState gen;
  gen.toolSettings.styles = {QStringLiteral("blackwork"), QStringLiteral("lettering")};
  gen.stylePrompts = {{QStringLiteral("lettering"), QStringLiteral("bold letters")}};
  screen.app.container.notifier(editorImageGenProvider)->setState(gen);
  const auto selected = screen.app.container.notifier(designSelectedStyleProvider);
  selected->setState(QStringLiteral("lettering"));
  DesignScreenStrokeTuningHud hud(screen.state);

  std::unique_ptr<QWidget> body(hud._buildStylesDebugHudPanel());
  auto* choice = body->findChild<QComboBox*>(QStringLiteral("tuning-style-choice"));
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->currentText(), QStringLiteral("lettering"));
  EXPECT_EQ(body->findChild<QPlainTextEdit*>(QStringLiteral("tuning-style-prompt"))->toPlainText(),
            QStringLiteral("bold letters"));
  EXPECT_TRUE(body->findChild<QLabel*>(QStringLiteral("tuning-style-vision"))
                  ->text()
                  .endsWith(QStringLiteral(": 0 · 0%")));
  emit choice->textActivated(QStringLiteral("blackwork"));
  EXPECT_EQ(selected->state(), QStringLiteral("blackwork"));
  std::unique_ptr<QWidget> other(hud._buildStylesDebugHudPanel());
  EXPECT_EQ(other->findChild<QPlainTextEdit*>(QStringLiteral("tuning-style-prompt"))->toPlainText(),
            QStringLiteral("—"));

  const Json snapshot = hud._buildStylesDebugSnapshot();
  EXPECT_EQ(snapshot["selectedStyle"], "blackwork");
  EXPECT_EQ(snapshot["prompts"], (Json{{"lettering", "bold letters"}}));
  EXPECT_EQ(snapshot["visionCounts"], (Json{{"blackwork", 0}, {"lettering", 0}}));
  EXPECT_EQ(snapshot["accuracyByStyle"], (Json{{"blackwork", 0.0}, {"lettering", 0.0}}));
  // A selected style the list does not hold reads as the list's first.
  selected->setState(QStringLiteral("oldschool"));
  EXPECT_EQ(hud._buildStylesDebugSnapshot()["selectedStyle"], "blackwork");
}

}  // namespace
}  // namespace orv::ui
