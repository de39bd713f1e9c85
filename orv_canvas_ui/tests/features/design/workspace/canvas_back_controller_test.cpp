#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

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
