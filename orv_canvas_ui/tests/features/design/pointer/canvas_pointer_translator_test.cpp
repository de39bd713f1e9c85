#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_translator.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <cmath>
#include <memory>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {
namespace {

constexpr double kPiPenna = std::numbers::pi;

// Made once and never freed: a device destroyed after the application crashes at exit.
const QPointingDevice& penDevice(QPointingDevice::PointerType type) {
  static const auto* pen =
      new QPointingDevice(QStringLiteral("test pen"), 4001, QInputDevice::DeviceType::Stylus,
                          QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
  static const auto* eraser =
      new QPointingDevice(QStringLiteral("test pen eraser"), 4002, QInputDevice::DeviceType::Stylus,
                          QPointingDevice::PointerType::Eraser, QInputDevice::Capability::All, 1, 2);
  return type == QPointingDevice::PointerType::Eraser ? *eraser : *pen;
}

// Qt's events cannot be moved, so each comes on the heap.
std::unique_ptr<QTabletEvent> tablet(QEvent::Type type, QPointF at, double pressure, float xTilt = 0,
                                     float yTilt = 0,
                                     QPointingDevice::PointerType end = QPointingDevice::PointerType::Pen) {
  const Qt::MouseButtons buttons = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
  auto e = std::make_unique<QTabletEvent>(type, &penDevice(end), at, at, pressure, xTilt, yTilt, 0, 0, 0,
                                          Qt::NoModifier, Qt::LeftButton, buttons);
  e->setTimestamp(1234);
  return e;
}

TEST(CanvasPointerTranslator, TiltAndAzimuthFromThePenAxes) {
  const struct {
    double x, y, tilt, azimuth;
  } cases[] = {
      {0, 0, 0, 0},
      {45, 0, kPiPenna / 4, kPiPenna / 2},
      {-45, 0, kPiPenna / 4, -kPiPenna / 2},
      {0, 45, kPiPenna / 4, kPiPenna},
      {0, -30, kPiPenna / 6, 0},
      {NAN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(penTiltFromAxes(c.x, c.y), c.tilt, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(penAzimuthFromAxes(c.x, c.y), c.azimuth, 1e-9) << c.x << "," << c.y;
  }
}

TEST(CanvasPointerTranslator, APenStrokeBecomesDownMoveUpWithItsStylusData) {
  CanvasPointerTranslator t;
  const auto hover = t.fromTablet(*tablet(QEvent::TabletMove, {5, 5}, 0));
  ASSERT_TRUE(hover);
  EXPECT_EQ(hover->phase, CanvasPointerPhase::hover);
  const auto down = t.fromTablet(*tablet(QEvent::TabletPress, {10, 20}, 0.4, 45, 0));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->phase, CanvasPointerPhase::down);
  EXPECT_EQ(down->event.kind, PointerDeviceKind::stylus);
  EXPECT_EQ(down->event.position, QPointF(10, 20));
  EXPECT_DOUBLE_EQ(down->event.pressure, 0.4);
  EXPECT_NEAR(down->event.tilt, kPiPenna / 4, 1e-6);
  EXPECT_NEAR(down->event.orientation, kPiPenna / 2, 1e-6);
  EXPECT_EQ(down->event.timeStampUs, 1'234'000);
  const auto move = t.fromTablet(*tablet(QEvent::TabletMove, {12, 22}, 0.9));
  ASSERT_TRUE(move);
  EXPECT_EQ(move->phase, CanvasPointerPhase::move);
  EXPECT_EQ(move->event.pointer, down->event.pointer);
  const auto up = t.fromTablet(*tablet(QEvent::TabletRelease, {12, 22}, 0));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->phase, CanvasPointerPhase::up);
  // The next press is a new pointer.
  const auto again = t.fromTablet(*tablet(QEvent::TabletPress, {1, 1}, 0.5));
  ASSERT_TRUE(again);
  EXPECT_NE(again->event.pointer, down->event.pointer);
}

TEST(CanvasPointerTranslator, TheEraserEndIsAnInvertedStylus) {
  CanvasPointerTranslator t;
  const auto down =
      t.fromTablet(*tablet(QEvent::TabletPress, {1, 1}, 0.5, 0, 0, QPointingDevice::PointerType::Eraser));
  ASSERT_TRUE(down);
  EXPECT_EQ(down->event.kind, PointerDeviceKind::invertedStylus);
}

TEST(CanvasPointerTranslator, MouseEventsMadeUpFromAPenOrAFingerAreDropped) {
  CanvasPointerTranslator t;
  const QMouseEvent fromPen(QEvent::MouseButtonPress, {3, 3}, {3, 3}, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier, &penDevice(QPointingDevice::PointerType::Pen));
  EXPECT_FALSE(t.fromMouse(fromPen));
  const QMouseEvent real(QEvent::MouseButtonPress, {3, 3}, {3, 3}, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier, QPointingDevice::primaryPointingDevice());
  const auto down = t.fromMouse(real);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->event.kind, PointerDeviceKind::mouse);
  EXPECT_EQ(down->phase, CanvasPointerPhase::down);
  // A second button while the first is held is the same press.
  const QMouseEvent second(QEvent::MouseButtonPress, {3, 3}, {3, 3}, Qt::RightButton,
                           Qt::LeftButton | Qt::RightButton, Qt::NoModifier,
                           QPointingDevice::primaryPointingDevice());
  EXPECT_FALSE(t.fromMouse(second));
  const QMouseEvent firstUp(QEvent::MouseButtonRelease, {3, 3}, {3, 3}, Qt::LeftButton, Qt::RightButton,
                            Qt::NoModifier, QPointingDevice::primaryPointingDevice());
  EXPECT_FALSE(t.fromMouse(firstUp));
  const QMouseEvent lastUp(QEvent::MouseButtonRelease, {3, 3}, {3, 3}, Qt::RightButton, Qt::NoButton,
                           Qt::NoModifier, QPointingDevice::primaryPointingDevice());
  const auto up = t.fromMouse(lastUp);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->phase, CanvasPointerPhase::up);
  EXPECT_EQ(up->event.pointer, down->event.pointer);
}

const QPointingDevice& touchScreen() {
  static const auto* touch =
      new QPointingDevice(QStringLiteral("test touch screen"), 4003, QInputDevice::DeviceType::TouchScreen,
                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
  return *touch;
}

std::unique_ptr<QTouchEvent> touch(QEvent::Type type, quint64 at, const QList<QEventPoint>& points) {
  auto e = std::make_unique<QTouchEvent>(type, &touchScreen(), Qt::NoModifier, points);
  e->setTimestamp(at);
  return e;
}

QEventPoint finger(int id, QEventPoint::State state, QPointF at) {
  return QEventPoint(id, state, at, at);
}

std::unique_ptr<QMouseEvent> mouse(QEvent::Type type, quint64 at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  auto e = std::make_unique<QMouseEvent>(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, held,
                                         Qt::NoModifier, QPointingDevice::primaryPointingDevice());
  e->setTimestamp(at);
  return e;
}

// The chrome that takes a pointer and the canvas that sees the same pointer name it alike,
// so the canvas knows it for the chrome's.
TEST(ChromePointers, TheChromeAndTheCanvasNameAPointerAlike) {
  DesignScreenBridge bridge;
  CanvasPointerTranslator canvas;
  const auto begin = touch(QEvent::TouchBegin, 100, {finger(1, QEventPoint::Pressed, {10, 10})});
  reportChromePointers(bridge, *begin);
  ASSERT_EQ(bridge.chromePointers.size(), 1u);
  const int chromeFinger = *bridge.chromePointers.begin();
  const auto down = canvas.fromTouch(*begin);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].event.pointer, chromeFinger);

  // A second finger that goes down on the canvas alone is not the chrome's; one that goes
  // down on the chrome inside the same touch sequence is.
  const auto second =
      touch(QEvent::TouchUpdate, 120,
            {finger(1, QEventPoint::Stationary, {10, 10}), finger(2, QEventPoint::Pressed, {90, 90})});
  const auto canvasSecond = canvas.fromTouch(*second);
  ASSERT_EQ(canvasSecond.size(), 1u);
  EXPECT_EQ(bridge.chromePointers.count(canvasSecond[0].event.pointer), 0u);
  const auto third =
      touch(QEvent::TouchUpdate, 130,
            {finger(1, QEventPoint::Stationary, {10, 10}), finger(3, QEventPoint::Pressed, {5, 5})});
  reportChromePointers(bridge, *third);
  EXPECT_EQ(bridge.chromePointers.size(), 2u);
  const auto canvasThird = canvas.fromTouch(*third);
  ASSERT_EQ(canvasThird.size(), 1u);
  EXPECT_EQ(bridge.chromePointers.count(canvasThird[0].event.pointer), 1u);

  // Each finger leaves the chrome's set when it is let go there, whichever event lifts it.
  const auto lift =
      touch(QEvent::TouchUpdate, 140,
            {finger(1, QEventPoint::Released, {10, 10}), finger(3, QEventPoint::Stationary, {5, 5})});
  reportChromePointers(bridge, *lift);
  EXPECT_EQ(bridge.chromePointers.count(chromeFinger), 0u);
  const auto cancel = touch(QEvent::TouchCancel, 150, {finger(3, QEventPoint::Released, {5, 5})});
  reportChromePointers(bridge, *cancel);
  EXPECT_TRUE(bridge.chromePointers.empty());
}

TEST(ChromePointers, APressAfterAReleaseThatNeverCameIsANewPointer) {
  DesignScreenBridge bridge;
  // The chrome took the mouse and was gone before the button came up.
  reportChromePointers(bridge, *mouse(QEvent::MouseButtonPress, 500));
  ASSERT_EQ(bridge.chromePointers.size(), 1u);
  CanvasPointerTranslator canvas;
  const auto down = canvas.fromMouse(*mouse(QEvent::MouseButtonPress, 900));
  ASSERT_TRUE(down);
  EXPECT_EQ(bridge.chromePointers.count(down->event.pointer), 0u) << "the canvas draws with the next press";
  EXPECT_FALSE(isChromePointer(nullptr, down->event.pointer));
  EXPECT_TRUE(canvas.fromMouse(*mouse(QEvent::MouseButtonRelease, 950)));
}

// Qt sends the second press of a fast double click as a double click: the chrome takes it
// as a press of its own, and the canvas as a new contact that inks.
TEST(ChromePointers, TheSecondPressOfADoubleClickIsAPressForTheChromeAndTheCanvas) {
  DesignScreenBridge bridge;
  reportChromePointers(bridge, *mouse(QEvent::MouseButtonPress, 1000));
  reportChromePointers(bridge, *mouse(QEvent::MouseButtonRelease, 1050));
  reportChromePointers(bridge, *mouse(QEvent::MouseButtonDblClick, 1080));
  ASSERT_EQ(bridge.chromePointers.size(), 1u);
  reportChromePointers(bridge, *mouse(QEvent::MouseButtonRelease, 1120));
  EXPECT_TRUE(bridge.chromePointers.empty());

  CanvasPointerTranslator canvas;
  const auto first = canvas.fromMouse(*mouse(QEvent::MouseButtonPress, 2000));
  ASSERT_TRUE(canvas.fromMouse(*mouse(QEvent::MouseButtonRelease, 2050)));
  const auto second = canvas.fromMouse(*mouse(QEvent::MouseButtonDblClick, 2080));
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->phase, CanvasPointerPhase::down);
  EXPECT_NE(second->event.pointer, first->event.pointer);
  const auto up = canvas.fromMouse(*mouse(QEvent::MouseButtonRelease, 2120));
  ASSERT_TRUE(up);
  EXPECT_EQ(up->phase, CanvasPointerPhase::up);
}

}  // namespace
}  // namespace orv::ui
