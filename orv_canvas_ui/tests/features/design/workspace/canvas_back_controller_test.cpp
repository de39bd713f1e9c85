#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_menu.h"

namespace orv::ui {
namespace {

struct Bound {
  int exits = 0;
  int handled = 0;
  bool answer = true;
  CanvasBackController back{{}, [this] { ++exits; }};
  CanvasBackController::Handler handler = std::make_shared<const std::function<bool()>>([this] {
    ++handled;
    return answer;
  });
  QWidget window;
  Bound() {
    window.resize(200, 200);
    back.bind(handler, &window);
  }
};

TEST(CanvasBackControllerOrder, OverlaysNewestFirstThenTheWorkspaceThenTheExitHook) {
  Bound b;
  std::vector<char> closed;
  b.back.registerOverlay([&] { closed.push_back('A'); });
  b.back.registerOverlay([&] { closed.push_back('B'); });
  EXPECT_TRUE(b.back.handleBackOrExit());
  EXPECT_TRUE(b.back.handleBackOrExit());
  EXPECT_EQ(closed, (std::vector<char>{'B', 'A'}));
  EXPECT_EQ(b.handled, 0);
  EXPECT_TRUE(b.back.handleBackOrExit());
  EXPECT_EQ(b.handled, 1);
  b.answer = false;
  EXPECT_FALSE(b.back.handleBackOrExit());
  EXPECT_EQ(b.exits, 1);
}

TEST(CanvasBackControllerOrder, ARetainedPopupTakesBackUntilReleasedAndOldTokensAreIgnored) {
  Bound b;
  const int token = b.back.retainCanvasRoute();
  EXPECT_TRUE(b.back.handleBack());
  EXPECT_EQ(b.handled, 0) << "the retained popup consumed it";
  b.back.releaseCanvasRoute(token);
  EXPECT_TRUE(b.back.handleBack());
  EXPECT_EQ(b.handled, 1);

  const int stale = b.back.retainCanvasRoute();
  b.back.unbind(b.handler);
  EXPECT_EQ(b.back.retainedCanvasRoutes(), 0);
  b.back.bind(b.handler, &b.window);
  b.back.retainCanvasRoute();
  b.back.releaseCanvasRoute(stale);
  EXPECT_EQ(b.back.retainedCanvasRoutes(), 1);
}

using Opener = std::function<QFuture<std::optional<int>>(QWidget*)>;

QFuture<std::optional<int>> openMenu(QWidget* on) {
  std::vector<CanvasMenuEntry<int>> entries;
  for (const int value : {0, 2}) entries.push_back({value, QString::number(value), std::nullopt, 0});
  return showCanvasMenu<int>(on, entries, QRect(10, 10, 0, 0));
}

QFuture<std::optional<int>> openSheet(QWidget* on) {
  return showCanvasSheet<int>(
      on, [](CanvasDialogClose<int>) { return new QWidget; }, Qt::white, 16);
}

QFuture<std::optional<int>> openFixedDialog(QWidget* on) {
  CanvasDialogOptions options;
  options.barrierDismissible = false;
  return showCanvasDialog<int>(
      on, [](CanvasDialogClose<int>) { return new QWidget; }, options);
}

QFuture<std::optional<int>> openOverlayDialog(QWidget* on) {
  return showCanvasOverlayDialog<int>(
      QColor(0, 0, 0, 0x60), on, [](CanvasDialogClose<int>, QVariantAnimation*) { return new QWidget; }, 200);
}

TEST(CanvasBackControllerOrder, ACanvasPopupHoldsBackAndBackOrEscapeClosesItWithNothing) {
  struct Case {
    const char* name;
    Opener open;
    bool escape;
  };
  const std::vector<Case> cases = {
      {"a menu, back", openMenu, false},
      {"a menu, Escape", openMenu, true},
      {"a sheet, back", openSheet, false},
      {"a dialog the barrier cannot close, back", openFixedDialog, false},
      {"an overlay dialog, Escape", openOverlayDialog, true},
  };
  for (const Case& c : cases) {
    Bound b;
    auto* editor = new QWidget(&b.window);
    QFuture<std::optional<int>> shown = c.open(editor);
    EXPECT_EQ(b.back.retainedCanvasRoutes(), 1) << c.name;
    EXPECT_TRUE(c.escape ? b.back.handleEscape() : b.back.handleBack()) << c.name;
    ASSERT_TRUE(shown.isFinished()) << c.name;
    EXPECT_FALSE(shown.result()) << c.name;
    EXPECT_EQ(b.back.retainedCanvasRoutes(), 0) << c.name;
    EXPECT_EQ(b.handled, 0) << c.name;
    EXPECT_TRUE(b.back.handleBack()) << c.name;
    EXPECT_EQ(b.handled, 1) << c.name << ": then back reaches the workspace";
  }
}

TEST(CanvasBackControllerOrder, TheNewestCanvasPopupClosesFirstAndAChoiceHandsTheRouteBack) {
  Bound b;
  auto* editor = new QWidget(&b.window);
  QFuture<std::optional<int>> sheet = openSheet(editor);
  QFuture<std::optional<int>> menu = openMenu(editor);
  EXPECT_EQ(b.back.retainedCanvasRoutes(), 2);
  EXPECT_TRUE(b.back.handleBack());
  EXPECT_TRUE(menu.isFinished());
  EXPECT_FALSE(sheet.isFinished()) << "the sheet under the menu stays";
  EXPECT_TRUE(b.back.handleBack());
  EXPECT_TRUE(sheet.isFinished());

  QFuture<std::optional<int>> chosen = openMenu(editor);
  CanvasDialogBarrier* top = topCanvasDialogBarrier(&b.window);
  ASSERT_TRUE(top);
  auto* entry = top->findChild<QToolButton*>(QStringLiteral("canvas_menu_entry_1"));
  ASSERT_TRUE(entry);
  entry->click();
  ASSERT_TRUE(chosen.isFinished());
  EXPECT_EQ(chosen.result(), 2);
  EXPECT_EQ(b.back.retainedCanvasRoutes(), 0);
  EXPECT_TRUE(b.back.handleBack());
  EXPECT_EQ(b.handled, 1);

  QFuture<std::optional<int>> left = openMenu(editor);
  b.back.unbind(b.handler);
  EXPECT_FALSE(b.window.findChild<CanvasPopupScope*>()) << "the scope goes with the binding";
  QFuture<std::optional<int>> unbound = openMenu(editor);
  EXPECT_EQ(b.back.retainedCanvasRoutes(), 0) << "no scope, nothing retained";
  b.back.bind(b.handler, &b.window);
  EXPECT_TRUE(b.back.handleBack());
  EXPECT_TRUE(unbound.isFinished());
  EXPECT_TRUE(b.back.handleBack());
  EXPECT_TRUE(left.isFinished());
  EXPECT_EQ(b.back.retainedCanvasRoutes(), 0) << "a release from before the unbind is ignored";

  QFuture<std::optional<int>> moved = openMenu(editor);
  QWidget other;
  b.back.bind(b.handler, &other);
  EXPECT_FALSE(b.window.findChild<CanvasPopupScope*>()) << "the scope follows the bound widget";
  topCanvasDialogBarrier(&b.window)->dismiss();
  EXPECT_TRUE(moved.isFinished());
  EXPECT_EQ(b.back.retainedCanvasRoutes(), 0) << "the route still goes back";
}

TEST(CanvasBackControllerOrder, OnlyTheBoundHandlerUnbinds) {
  Bound b;
  const auto other = std::make_shared<const std::function<bool()>>([] { return true; });
  b.back.unbind(other);
  EXPECT_TRUE(b.back.hasBoundHandler());
  b.back.unbind(b.handler);
  EXPECT_FALSE(b.back.hasBoundHandler());
  EXPECT_FALSE(b.back.handleBack());
}

TEST(CanvasBackControllerEscape, YieldsToTypingAndToADialogOutsideTheWorkspace) {
  Bound b;
  b.window.show();
  auto* field = new QLineEdit(&b.window);
  field->show();
  field->setFocus();
  QApplication::setActiveWindow(&b.window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&b.window));
  EXPECT_FALSE(b.back.handleEscape()) << "the text field keeps Escape";
  field->clearFocus();
  b.window.setFocus();

  QDialog outer;
  outer.setWindowModality(Qt::ApplicationModal);
  outer.show();
  EXPECT_FALSE(b.back.handleEscape()) << "a dialog above the workspace's window takes it";
  EXPECT_TRUE(outer.isVisible());
  outer.hide();

  QDialog canvasPopup(&b.window);
  canvasPopup.setWindowModality(Qt::WindowModal);
  canvasPopup.show();
  EXPECT_TRUE(b.back.handleEscape());
  EXPECT_FALSE(canvasPopup.isVisible()) << "the canvas's own popup closes";
  EXPECT_EQ(b.handled, 0);
  EXPECT_TRUE(b.back.handleEscape());
  EXPECT_EQ(b.handled, 1);
}

}  // namespace
}  // namespace orv::ui
