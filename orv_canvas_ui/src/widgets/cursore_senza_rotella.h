#pragma once

// A slider the wheel passes over: turning the wheel over a panel scrolls it (or nothing)
// and leaves the values where they were; the value changes only by dragging or keys.

#include <QSlider>
#include <QWheelEvent>

namespace orv::ui {

class CursoreSenzaRotella : public QSlider {
 public:
  using QSlider::QSlider;

 protected:
  void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace orv::ui
