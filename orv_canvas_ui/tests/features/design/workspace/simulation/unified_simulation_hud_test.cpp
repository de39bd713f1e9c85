#include "orv_canvas_ui/src/features/design/workspace/simulation/unified_simulation_hud.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/simulation/unified_simulation_tool_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

using testing::ToolbarFixture;

QString textOf(const QWidget* root, const char* name) {
  const auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QStringLiteral("<none>");
}

void flushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

MachineStrokeAnalysis scored(double overall, double pressure = 50, double fluidity = 50) {
  MachineStrokeAnalysis a;
  a.overallScore = overall;
  a.pressureScore = pressure;
  a.fluidityScore = fluidity;
  return a;
}

// The editor's side: simulation values published with one revision each.
struct SimFixture : ToolbarFixture {
  QStringList taps;
  SimFixture() {
    const auto b = bridge();
    b->toggleSimulationMode = [this] {
      taps << QStringLiteral("mode");
      bridge()->simulationMode = !bridge()->simulationMode;
      publishSim();
    };
    b->toggleBlowoutSimulation = [this] { taps << QStringLiteral("blowout"); };
    b->toggleSessionRecording = [this] { taps << QStringLiteral("session"); };
    b->openLastStrokeAnalysis = [this] {
      taps << QStringLiteral("detail");
      publishSim();
    };
  }
  void publishSim() {
    const auto& revision = bridge()->simulationRevision;
    revision->setValue(revision->value() + 1);
    flushDeletes();
  }
  void scoredStroke(const MachineStrokeAnalysis& analysis) {
    const auto b = bridge();
    b->simulationMode = true;
    b->lastStrokeAnalysis = analysis;
    b->canOpenLastStrokeAnalysis = true;
    publishSim();
  }
};

TEST(SimulationStrokeCard, GradesScoresAndBarsAsTheCoachDoes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Grade {
    double overall;
    const char* grade;
    const char* shown;
  } const grades[] = {{90, "S", "90/100"},   {89.9, "A", "90/100"}, {36, "D", "36/100"},
                      {35.9, "F", "36/100"}, {nan, "F", "0/100"},   {inf, "F", "0/100"}};
  for (const Grade& g : grades) {
    SimulationStrokeCard card(scored(g.overall), {}, false);
    EXPECT_EQ(card.grade(), QString::fromLatin1(g.grade)) << g.overall;
    EXPECT_EQ(textOf(&card, "sim_grade"), QString::fromLatin1(g.grade)) << g.overall;
    EXPECT_EQ(textOf(&card, "sim_overall"), QString::fromLatin1(g.shown)) << g.overall;
  }
  EXPECT_EQ(DesignMachineAnalysisSheet::_gradeColor(QStringLiteral("S")), QColor(0xFF, 0xD7, 0x00));
  EXPECT_EQ(DesignMachineAnalysisSheet::_gradeColor(QStringLiteral("D")), QColor(0xFF, 0x8A, 0x65));
  EXPECT_EQ(DesignMachineAnalysisSheet::_gradeColor(QStringLiteral("F")), QColor(0xEF, 0x53, 0x50));

  struct Metric {
    double value;
    double fraction;
    const char* percent;
  } const metrics[] = {{120, 1.0, "100%"}, {-5, 0.0, "0%"}, {nan, 0.0, "0%"}, {42.4, 0.424, "42%"}};
  for (const Metric& m : metrics) {
    EXPECT_DOUBLE_EQ(simScoreFraction(m.value), m.fraction) << m.value;
    SimulationStrokeCard card(scored(80, m.value, 10), {}, true);
    const auto* pressure = card.findChild<SimulationMetricRow*>(QStringLiteral("sim_metric_pressure"));
    ASSERT_TRUE(pressure);
    EXPECT_DOUBLE_EQ(pressure->fraction(), m.fraction) << m.value;
    EXPECT_EQ(textOf(pressure, "sim_metric_percent"), QString::fromLatin1(m.percent)) << m.value;
  }
}

TEST(UnifiedSimulationHud, ShowsTheLastStrokeOnlyInTheEditorWithTheModeAndInfoOn) {
  SimFixture f;
  UnifiedSimulationHud hud(f.container, &f.window);
  hud.setGeometry(f.window.rect());
  f.show();
  EXPECT_FALSE(hud.card());
  f.bridge()->simulationMode = true;
  f.publishSim();
  EXPECT_FALSE(hud.card());  // no stroke scored yet

  f.scoredStroke(scored(91));
  ASSERT_TRUE(hud.card());
  EXPECT_EQ(textOf(hud.card(), "sim_grade"), QStringLiteral("S"));
  EXPECT_LE(hud.card()->width(), 220);
  EXPECT_EQ(hud.card()->x(), 14);
  EXPECT_EQ(hud.card()->geometry().bottom() + 1, hud.height() - 24);
  EXPECT_TRUE(hud.hitRegion().contains(hud.card()->geometry().center()));

  // A tap opens the detail; the editor's answer rebuilds the card the tap came from.
  ToolbarFixture::tap(hud.card()->findChild<SimulationStrokeCard*>());
  EXPECT_EQ(f.taps, QStringList{"detail"});
  ASSERT_TRUE(hud.card());

  f.container.notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::stencil);
  flushDeletes();
  EXPECT_FALSE(hud.card());
  EXPECT_TRUE(hud.hitRegion().isEmpty());
  f.container.notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::editor);
  ASSERT_TRUE(hud.card());

  f.bridge()->canOpenLastStrokeAnalysis = false;
  f.publishSim();
  EXPECT_FALSE(hud.card());
  f.bridge()->canOpenLastStrokeAnalysis = true;
  f.bridge()->simulationMode = false;
  f.publishSim();
  EXPECT_FALSE(hud.card());
}

TEST(UnifiedSimulationToolPanel, OffShowsThePillAndHintOnShowsTheSessionAndCard) {
  SimFixture f;
  UnifiedSimulationToolPanel panel(f.container, QColor(0x6B, 0x72, 0x80), false, &f.window);
  f.show();
  const auto find = [&](const char* name) {
    flushDeletes();
    return panel.findChild<QWidget*>(QString::fromLatin1(name));
  };
  ASSERT_TRUE(find("sim_mode_pill"));
  EXPECT_TRUE(find("sim_tools_title"));
  EXPECT_TRUE(find("sim_mode_hint"));
  EXPECT_FALSE(find("sim_blowout_pill"));
  EXPECT_FALSE(find("sim_session_button"));
  EXPECT_FALSE(find("sim_stroke_card"));

  ToolbarFixture::tap(find("sim_mode_pill"));
  EXPECT_EQ(f.taps, QStringList{"mode"});
  EXPECT_FALSE(find("sim_mode_hint"));
  ASSERT_TRUE(find("sim_blowout_pill"));
  ASSERT_TRUE(find("sim_session_button"));
  EXPECT_FALSE(find("sim_stroke_card"));

  f.bridge()->sessionRecording = true;
  f.bridge()->sessionStrokeCount = 0;
  f.scoredStroke(scored(40));
  EXPECT_EQ(textOf(find("sim_session_button"), "sim_session_text"),
            S::current()->t(QStringLiteral("workspace.sim_session_stop"),
                            {{QStringLiteral("count"), QStringLiteral("0")}}));
  ASSERT_TRUE(find("sim_stroke_card"));
  EXPECT_EQ(textOf(find("sim_stroke_card"), "sim_grade"), QStringLiteral("D"));
  ToolbarFixture::tap(find("sim_blowout_pill"));
  ToolbarFixture::tap(find("sim_session_button"));
  EXPECT_EQ(f.taps, (QStringList{"mode", "blowout", "session"}));

  // Without the editor's commands the pills do nothing.
  f.bridge()->toggleBlowoutSimulation = nullptr;
  f.publishSim();
  ToolbarFixture::tap(find("sim_blowout_pill"));
  EXPECT_EQ(f.taps.size(), 3);
}

// A hidden panel builds nothing on a publication (its window may be going away) and shows
// the latest values when it is shown again.
TEST(UnifiedSimulationToolPanel, HiddenItWaitsAndShownItShowsTheLatestValues) {
  SimFixture f;
  UnifiedSimulationToolPanel panel(f.container, QColor(0x6B, 0x72, 0x80), false, &f.window);
  f.show();
  flushDeletes();
  const QWidget* before = panel.findChild<QWidget*>(QStringLiteral("sim_tool_body"));
  ASSERT_TRUE(before);
  panel.hide();
  f.bridge()->simulationMode = true;
  f.publishSim();
  EXPECT_EQ(panel.findChild<QWidget*>(QStringLiteral("sim_tool_body")), before);
  EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("sim_blowout_pill")));
  panel.show();
  flushDeletes();
  EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("sim_blowout_pill")));
}

TEST(UnifiedSimulationToolPanel, InsideItsPopupItHasNeitherTitleNorFrame) {
  SimFixture f;
  f.show();
  WidgetKey anchor;
  ASSERT_TRUE(apriChiudiPannelloSimulazione(f.container, &anchor, &f.window));
  const auto handle = ManicoPopupSpostabile::apertoPer(QStringLiteral("simulazione"));
  ASSERT_TRUE(handle);
  auto* panel = handle->entry()->findChild<UnifiedSimulationToolPanel*>();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("sim_tools_title")));
  EXPECT_FALSE(panel->findChild<SimulationRaisedCard*>());
  EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("sim_mode_pill")));
  EXPECT_FALSE(apriChiudiPannelloSimulazione(f.container, &anchor, &f.window));
  EXPECT_FALSE(ManicoPopupSpostabile::apertoPer(QStringLiteral("simulazione")));
}

}  // namespace
}  // namespace orv::ui
