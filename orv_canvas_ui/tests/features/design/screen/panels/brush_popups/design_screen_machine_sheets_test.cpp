#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_machine_sheets.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_machine_analysis_sheet.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_session_summary_sheet.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"

namespace orv::ui {
namespace {

DrawStroke machineStroke(double y, double pressure) {
  DrawStroke s;
  s.brushId = QStringLiteral("machine.tip.rl7");
  for (int i = 0; i < 40; ++i) s.points.emplace_back(QPointF(i * 3, y + (i % 3)), pressure);
  return s;
}

// The simulation's commands show the real sheets over the editor: the last stroke's analysis
// and, when a recorded session stops,, its summary of the strokes drawn meanwhile.
TEST(DesignScreenMachineSheets, TheSimulationsCommandsShowTheStrokeAndSessionSheets) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  DesignScreenState& s = studio.editor()->state();
  QWidget* window = studio.workspace->window();
  const auto shownSheet = [window]() -> QWidget* {
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() &&
          (qobject_cast<DesignMachineAnalysisSheet*>(w) || qobject_cast<DesignSessionSummarySheet*>(w)))
        return w;
    return nullptr;
  };
  DesignScreenSimulation simulation(s);
  simulation._startAnalysisSession();
  simulation._machineStrokeCommitted(machineStroke(100, 0.6), {});
  simulation._machineStrokeCommitted(machineStroke(160, 0.4), {MachineDot{}, MachineDot{}});
  const MachineStrokeAnalysis last = *s._lastMachineAnalysis;

  studio.container->read(designScreenBridgeProvider)->openLastStrokeAnalysis();
  auto* analysis = qobject_cast<DesignMachineAnalysisSheet*>(shownSheet());
  ASSERT_TRUE(analysis);
  EXPECT_EQ(analysis->grade(), gradeForScore(last.overallScore));
  CanvasDialogBarrier* barrier = topCanvasDialogBarrier(window);
  ASSERT_TRUE(barrier);
  barrier->dismiss();
  ASSERT_TRUE(studio.settle([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !shownSheet();
  }));

  studio.timers.advance(61'000'000);
  simulation._stopAnalysisSession();
  auto* summary = qobject_cast<DesignSessionSummarySheet*>(shownSheet());
  ASSERT_TRUE(summary);
  const auto text = [summary](const char* name) {
    const auto* label = summary->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
  };
  EXPECT_EQ(text("session-strokes"), QStringLiteral("2"));
  EXPECT_EQ(text("session-duration"), QStringLiteral("1m 1s"));
}

}  // namespace
}  // namespace orv::ui
