#include "orv_canvas_ui/src/features/design/canvas/canvas_pointer_translator.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <cmath>
#include <memory>
#include <numbers>

namespace orv::ui {
namespace {

constexpr double kPi = std::numbers::pi;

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
      {0, 0, 0, 0},          {45, 0, kPi / 4, kPi / 2}, {-45, 0, kPi / 4, -kPi / 2},
      {0, 45, kPi / 4, kPi}, {0, -30, kPi / 6, 0},      {NAN, 0, 0, 0},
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
  EXPECT_NEAR(down->event.tilt, kPi / 4, 1e-6);
  EXPECT_NEAR(down->event.orientation, kPi / 2, 1e-6);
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

}  // namespace
}  // namespace orv::ui
