#include "zr_design/src/indietro_di_android.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"

namespace zr {
namespace {

struct BackFixture {
  std::shared_ptr<orv::ui::CanvasBackController> back = std::make_shared<orv::ui::CanvasBackController>();
  orv::ProviderContainer container{{orv::ui::canvasBackControllerProvider.overrideWithValue(back)}};
  QWidget window;
  QLineEdit* field = new QLineEdit;
  BackFixture() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new IndietroDiAndroid(container, field));
    window.show();
  }
  void pressBack() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
    QApplication::sendEvent(field, &press);
  }
};

TEST(IndietroDiAndroidTest, BackClosesTheOpenPopupFirstThenTheApplication) {
  BackFixture f;
  int popupsClosed = 0;
  f.back->registerOverlay([&popupsClosed] { ++popupsClosed; });
  f.pressBack();
  EXPECT_EQ(popupsClosed, 1);
  EXPECT_TRUE(f.window.isVisible()) << "the application stays while a popup took the request";
  f.pressBack();
  EXPECT_EQ(popupsClosed, 1);
  EXPECT_FALSE(f.window.isVisible()) << "nothing open and no editor handler: the application closes";
}

TEST(IndietroDiAndroidTest, OtherKeysAndOtherWindowsAreLeftAlone) {
  BackFixture f;
  QWidget other;
  other.show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(f.field, &escape);
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
  QApplication::sendEvent(&other, &back);
  EXPECT_TRUE(f.window.isVisible());
}

}  // namespace
}  // namespace zr
