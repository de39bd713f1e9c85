#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

struct MenuScreen {
  AppContainer app;
  ManualTimerService timers{1'000'000'000};
  PortaAvvisi host;
  DesignScreen* screen = nullptr;
  MenuScreen() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    screen = new DesignScreen(std::move(services), DesignScreen::Ids{});
    host.setChild(screen);
    host.resize(900, 700);
    host.show();
    QCoreApplication::processEvents();
  }
  DesignScreenState& s() { return screen->state(); }
  QWidget* chip(const char* name) { return host.window()->findChild<QWidget*>(QString::fromLatin1(name)); }
  bool barOpen() { return topCanvasDialogBarrier(host.window()) != nullptr; }
  // A closed bar goes once control returns to the event loop.
  static void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void tap(const char* name) {
    QWidget* c = chip(name);
    ASSERT_TRUE(c) << name;
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    settle();
  }
};

TEST(ThreeFingerMenu, WithNothingSelectedOnlyUndoAndRedoActAndAMutedChipKeepsTheBarOpen) {
  MenuScreen e;
  CanvasStateAccessors a(e.s());
  a._docLayers()->clear();
  a._docLayers()->add(std::make_shared<DesignLayer>());
  int undone = 0;
  DesignScreenSelectionHud(e.s())._showThreeFingerActionsMenu();
  ASSERT_TRUE(e.barOpen());
  for (const char* muted : {"sel_menu_cut", "sel_menu_copy", "sel_menu_paste", "sel_menu_duplicate"}) {
    e.tap(muted);
    EXPECT_TRUE(e.barOpen()) << muted << " is muted and ignores the tap";
  }
  e.s()._history.commit([&] { ++undone; }, [] {});
  e.tap("sel_menu_undo");
  EXPECT_FALSE(e.barOpen());
  EXPECT_EQ(undone, 1);
}

TEST(ThreeFingerMenu, TwoContourPointsAloneDoNotEnableCutAndCopy) {
  MenuScreen e;
  CanvasStateAccessors a(e.s());
  a._docLayers()->clear();
  a._docLayers()->add(std::make_shared<DesignLayer>());
  e.s()._contourPoints = {{10, 10}, {40, 40}};
  DesignScreenSelectionHud(e.s())._showThreeFingerActionsMenu();
  e.tap("sel_menu_copy");
  EXPECT_TRUE(e.barOpen());
  e.s()._contourPoints.push_back({10, 40});
  topCanvasDialogBarrier(e.host.window())->dismiss();
  MenuScreen::settle();
  ASSERT_FALSE(e.barOpen());
  DesignScreenSelectionHud(e.s())._showThreeFingerActionsMenu();
  e.tap("sel_menu_copy");
  EXPECT_FALSE(e.barOpen()) << "three points act";
}

}  // namespace
}  // namespace orv::ui
