#include "orv_canvas_ui/src/features/design/canvas/canvas_loading_veil.h"

#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTest>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

// A mounted editor whose brushes are made afresh, so its start-up load runs on for a while.
struct Mounted {
  FreshBrushFactory fresh;
  AppContainer app;
  ManualTimerService timers;
  PortaAvvisi host;
  DesignScreen* screen = nullptr;
  int reports = 0;
  Mounted() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    screen = new DesignScreen(std::move(services), DesignScreen::Ids{});
    host.setChild(screen);
    host.resize(800, 600);
    host.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    screen->canvasArea().setReportTap([this](const CanvasPointerReport&) { ++reports; });
    CanvasStateAccessors(screen->state())._tool(DrawTool::pen);
  }
  CanvasLoadingVeil* veil() const { return screen->canvasStackChrome().loadingVeil(); }
  bool ready() const { return BrushRegistryLoad::of(screen->state())->ready.value(); }
  QPoint middle() const {
    DesignCanvasArea& area = screen->canvasArea();
    return area.mapTo(&host, area.rect().center());
  }
  // A press and a release with the mouse and with a finger, through the window as the
  // system delivers them: they reach whatever lies on top at that point.
  void tapThroughTheWindow() {
    QWindow* window = host.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, middle());
    QTest::mouseRelease(window, Qt::LeftButton, {}, middle());
    static QPointingDevice* touch = QTest::createTouchDevice();
    QTest::touchEvent(window, touch).press(0, middle());
    QTest::touchEvent(window, touch).release(0, middle());
  }
};

TEST(CanvasLoadingVeil, TheVeilTakesEveryPointerUntilTheBrushesAreThereAndNeverReturns) {
  Mounted m;
  ASSERT_FALSE(m.ready()) << "the brush tips are still being made";
  CanvasLoadingVeil* veil = m.veil();
  ASSERT_TRUE(veil);
  EXPECT_TRUE(veil->isVisible());
  EXPECT_EQ(veil->text(), S::current()->t(QStringLiteral("common.loading")));
  EXPECT_EQ(veil->geometry(), m.screen->canvasArea().geometry()) << "it covers the whole canvas";
  m.tapThroughTheWindow();
  EXPECT_EQ(m.reports, 0) << "nothing reaches the canvas under the veil";
  EXPECT_TRUE(m.screen->state()._activePointerIds.empty());

  ASSERT_TRUE(QTest::qWaitFor([&] { return m.ready(); }));
  EXPECT_FALSE(m.veil());
  m.tapThroughTheWindow();
  EXPECT_GT(m.reports, 0) << "the canvas takes the pointer once the brushes are there";

  // Leaving the drawable canvas and coming back does not bring the veil again.
  CanvasStateAccessors a(m.screen->state());
  a._navSection(DesignNavSection::stencil);
  a._navSection(DesignNavSection::editor);
  EXPECT_FALSE(m.veil());
}

TEST(CanvasLoadingVeil, OffTheDrawableCanvasThereIsNoVeilWhileTheBrushesLoad) {
  Mounted m;
  ASSERT_FALSE(m.ready());
  CanvasStateAccessors a(m.screen->state());
  a._navSection(DesignNavSection::stencil);
  EXPECT_FALSE(m.veil());
  a._navSection(DesignNavSection::mannequin);
  EXPECT_TRUE(m.veil());
}

}  // namespace
}  // namespace orv::ui
