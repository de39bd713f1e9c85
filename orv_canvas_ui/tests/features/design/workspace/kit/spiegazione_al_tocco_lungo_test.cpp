#include "orv_canvas_ui/src/features/design/workspace/kit/spiegazione_al_tocco_lungo.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace orv::ui {
namespace {

struct LongPressFixture : ::testing::Test {
  ManualTimerService timers;
  RecordingHaptics haptics;
  QWidget window;
  QPushButton* button = new QPushButton(QStringLiteral("select"));
  SpiegazioneAlToccoLungo* wrapper = nullptr;
  int clicks = 0;

  LongPressFixture() {
    window.resize(600, 400);
    QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
    wrapper = new SpiegazioneAlToccoLungo(button, QStringLiteral("workspace.spiega_selezione_titolo"),
                                          QStringLiteral("workspace.spiega_selezione_testo"), timers, haptics,
                                          &window);
    wrapper->setGeometry(0, 100, 40, 40);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void longPress() {
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    timers.advance(kLongPressMicros);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
  }
};

TEST_F(LongPressFixture, ALongPressExplainsBesideTheButtonWithoutTapping) {
  longPress();
  QWidget* cloud = wrapper->cloud();
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->objectName(), QStringLiteral("spiegazione_al_tocco_lungo"));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->isDown());
  // Centre-left of the cloud 10 px right of the button's centre-right.
  EXPECT_EQ(cloud->x(), 50);
  EXPECT_NEAR(cloud->y() + cloud->height() / 2.0, 120, 1);
  EXPECT_TRUE(cloud->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(haptics.impacts, std::vector<HapticImpact>{HapticImpact::medium});
  timers.advance(kSpiegazioneMicros);
  EXPECT_EQ(wrapper->cloud(), nullptr);
}

TEST_F(LongPressFixture, ASecondLongPressRestartsTheTimeAndATapRemovesTheCloud) {
  longPress();
  timers.advance(4'000'000);
  longPress();
  QWidget* second = wrapper->cloud();
  ASSERT_NE(second, nullptr);
  timers.advance(4'000'000);
  EXPECT_EQ(wrapper->cloud(), second);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(wrapper->cloud(), nullptr);
  EXPECT_EQ(clicks, 1);
}

TEST_F(LongPressFixture, TheCloudGoesWithItsButton) {
  longPress();
  QPointer<QWidget> cloud = wrapper->cloud();
  delete wrapper;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(cloud.isNull());
  EXPECT_EQ(timers.pendingCount(), 0);
}

}  // namespace
}  // namespace orv::ui
