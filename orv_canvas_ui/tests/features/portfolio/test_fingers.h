#pragma once

// Touch steps sent straight to a view, with the timestamps the test chooses.

#include <QApplication>
#include <QPointingDevice>
#include <QTouchEvent>
#include <QWidget>
#include <vector>

namespace orv::ui::testing {

// Made once and never freed: a device destroyed after the application crashes at exit.
inline const QPointingDevice& pinchTestScreen() {
  static const auto* device =
      new QPointingDevice(QStringLiteral("pinch test screen"), 4101, QInputDevice::DeviceType::TouchScreen,
                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 10, 0);
  return *device;
}

class Fingers {
 public:
  explicit Fingers(QWidget& view) : view_(view) {}

  void down(std::vector<QPointF> at) {
    at_ = std::move(at);
    send(QEvent::TouchBegin, QEventPoint::Pressed);
  }
  void move(std::vector<QPointF> at) {
    at_ = std::move(at);
    send(QEvent::TouchUpdate, QEventPoint::Updated);
  }
  void up() { send(QEvent::TouchEnd, QEventPoint::Released); }
  // Two fingers a `from` apart around `centre`, spread to `to` apart, then lifted.
  void pinch(QPointF centre, double from, double to) {
    down({centre - QPointF(from / 2, 0), centre + QPointF(from / 2, 0)});
    move({centre - QPointF(to / 2, 0), centre + QPointF(to / 2, 0)});
    up();
  }
  void tap(QPointF at) {
    down({at});
    up();
  }
  void wait(quint64 ms) { clock_ += ms; }

 private:
  void send(QEvent::Type type, QEventPoint::State state) {
    QList<QEventPoint> points;
    for (int i = 0; i < int(at_.size()); ++i) {
      const QPointF global = view_.mapToGlobal(at_[i]);
      points.append(QEventPoint(i + 1, state, global, global));
    }
    QTouchEvent event(type, &pinchTestScreen(), Qt::NoModifier, points);
    clock_ += 10;
    event.setTimestamp(clock_);
    QApplication::sendEvent(&view_, &event);
  }

  QWidget& view_;
  std::vector<QPointF> at_;
  quint64 clock_ = 1000;
};

}  // namespace orv::ui::testing
