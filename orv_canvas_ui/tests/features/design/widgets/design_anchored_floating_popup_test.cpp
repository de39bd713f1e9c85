#include "orv_canvas_ui/src/features/design/widgets/design_anchored_floating_popup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "orv_canvas_ui/src/widgets/entrata_crescente.h"
#include "orv_canvas_ui/src/widgets/popups/canvas_popup_scope.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "platform/src/base/widget_key.h"

namespace orv::ui {
namespace {

TEST(DesignAnchoredFloatingPopup, SitsRightAlignedUnderItsButtonAndClosesByTheVeilOrBack) {
  QWidget window;
  window.resize(800, 600);
  std::function<void()> back;
  int registered = 0, unregistered = 0;
  new CanvasPopupScope(
      &window, [] { return 1; }, [](int) {},
      [&](std::function<void()> onBack) -> std::function<void()> {
        ++registered;
        back = std::move(onBack);
        return [&] { ++unregistered; };
      });
  auto* button = new QWidget(&window);
  button->setGeometry(600, 20, 40, 40);
  WidgetKey key;
  key.attach(button);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  int closed = 0;
  auto* popup = new DesignAnchoredFloatingPopup({.anchorKey = &key,
                                                 .onClose = [&] { ++closed; },
                                                 .title = QStringLiteral("Gomma"),
                                                 .body = new QLabel(QStringLiteral("corpo")),
                                                 .width = 230,
                                                 .height = 108},
                                                &window);
  popup->show();
  // 120 is the least height; right-aligned to the button, 8 below it.
  const QRect card(popup->card()->mapTo(&window, QPoint(0, 0)), popup->card()->size());
  EXPECT_EQ(card, QRect(410, 68, 230, 120));
  EXPECT_EQ(registered, 1);
  VeloPopup::chiudiTutti();
  EXPECT_EQ(closed, 1);
  ASSERT_TRUE(back);
  back();
  EXPECT_EQ(closed, 2);
  delete popup;
  EXPECT_EQ(unregistered, 1);
}

TEST(DesignAnchoredFloatingPopup, FadesAndGrowsInAboutItsTopThenDrawsPlain) {
  EXPECT_DOUBLE_EQ(scalaDellEntrataPopup(0), 0.94);
  EXPECT_DOUBLE_EQ(scalaDellEntrataPopup(0.5), 0.97);
  EXPECT_DOUBLE_EQ(scalaDellEntrataPopup(1), 1);
  EXPECT_DOUBLE_EQ(scalaDellEntrataPopup(3), 1);
  QWidget window;
  window.resize(800, 600);
  auto* button = new QWidget(&window);
  button->setGeometry(600, 20, 40, 40);
  WidgetKey key;
  key.attach(button);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto* popup = new DesignAnchoredFloatingPopup({.anchorKey = &key,
                                                 .onClose = [] {},
                                                 .title = QStringLiteral("Gomma"),
                                                 .body = new QLabel(QStringLiteral("corpo"))},
                                                &window);
  popup->show();
  QWidget* mover = popup->card()->parentWidget();
  ASSERT_TRUE(mover->graphicsEffect()) << "the card enters through its effect";
  EXPECT_TRUE(QTest::qWaitFor([&] { return mover->graphicsEffect() == nullptr; }, 30000))
      << "and is drawn plain once in";
  delete popup;
}

}  // namespace
}  // namespace orv::ui
