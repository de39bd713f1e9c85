#include "orv_canvas_ui/src/features/portfolio/pinch_zoom_area.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// Two taps further apart than this are not one double tap.
constexpr double kDoubleTapSlop = 40;

}  // namespace

PinchZoomArea::PinchZoomArea(QWidget& view, double minScale, double maxScale,
                             std::function<void(bool ended)> onStep,
                             std::function<void(QPointF at)> onDoubleTap)
    : QObject(&view),
      view_(view),
      minScale_(minScale),
      maxScale_(maxScale),
      onStep_(std::move(onStep)),
      onDoubleTap_(std::move(onDoubleTap)) {
  view_.setAttribute(Qt::WA_AcceptTouchEvents);
  view_.installEventFilter(this);
}

void PinchZoomArea::setMatrix(const QTransform& matrix) {
  matrix_ = matrix;
  view_.update();
}

double PinchZoomArea::scale() const {
  return std::max(std::hypot(matrix_.m11(), matrix_.m12()), std::hypot(matrix_.m21(), matrix_.m22()));
}

void PinchZoomArea::step(QPointF focal, double factor, QPointF pan) {
  const double now = scale();
  if (!std::isfinite(factor) || factor <= 0 || now <= 0) factor = 1;
  const double wanted = std::clamp(now * factor, minScale_, maxScale_);
  const double f = wanted / now;
  matrix_ = matrix_ * QTransform::fromTranslate(-focal.x(), -focal.y()) * QTransform::fromScale(f, f) *
            QTransform::fromTranslate(focal.x() + pan.x(), focal.y() + pan.y());
  // A plain zoom keeps its scale exact, so a pinch back to a bound lands on it.
  if (matrix_.m12() == 0 && matrix_.m21() == 0 && matrix_.m11() == matrix_.m22() && matrix_.m11() > 0) {
    matrix_ = QTransform(wanted, 0, 0, wanted, matrix_.dx(), matrix_.dy());
  }
  stepped_ = true;
  keepInView();
  view_.update();
}

void PinchZoomArea::keepInView() {
  const double s = scale();
  const auto kept = [s](double offset, double side) {
    const double shown = side * s;
    // A picture larger than the view covers it; a smaller one stays inside it.
    return shown >= side ? std::clamp(offset, side - shown, 0.0) : std::clamp(offset, 0.0, side - shown);
  };
  const double dx = kept(matrix_.dx(), view_.width());
  const double dy = kept(matrix_.dy(), view_.height());
  matrix_ = QTransform(matrix_.m11(), matrix_.m12(), matrix_.m21(), matrix_.m22(), dx, dy);
}

void PinchZoomArea::told(bool ended) {
  if (onStep_) onStep_(ended);
}

bool PinchZoomArea::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &view_) return false;
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      return touch(event);
    case QEvent::NativeGesture: {
      auto* gesture = static_cast<QNativeGestureEvent*>(event);
      if (gesture->gestureType() == Qt::ZoomNativeGesture) {
        step(gesture->position(), 1 + gesture->value(), {});
        told(false);
        return true;
      }
      if (gesture->gestureType() == Qt::EndNativeGesture) {
        told(true);
        return true;
      }
      return false;
    }
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      const int notches = wheel->angleDelta().y();
      if (notches == 0) return false;
      step(wheel->position(), std::pow(1.1, notches / 120.0), {});
      told(true);
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) {
        mouseAt_ = mouse->position();
        stepped_ = false;
      }
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!mouseAt_ || !(mouse->buttons() & Qt::LeftButton)) return false;
      step(mouse->position(), 1, mouse->position() - *mouseAt_);
      mouseAt_ = mouse->position();
      told(false);
      return false;
    }
    case QEvent::MouseButtonRelease:
      if (mouseAt_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        mouseAt_.reset();
        if (stepped_) told(true);
      }
      return false;
    default:
      return false;
  }
}

QPointF PinchZoomArea::place(const QEventPoint& point) const {
  // From the screen position, which every sender fills in, to the view's.
  return view_.mapFromGlobal(point.globalPosition());
}

bool PinchZoomArea::touch(QEvent* event) {
  auto* touch = static_cast<QTouchEvent*>(event);
  touch->accept();
  QPointF centre;
  int fingers = 0;
  for (const QEventPoint& point : touch->points()) {
    if (point.state() == QEventPoint::Released) continue;
    centre += place(point);
    ++fingers;
  }
  const bool begins = event->type() == QEvent::TouchBegin;
  if (begins) {
    moved_ = false;
    stepped_ = false;
    fingers_ = 0;
  }
  if (fingers > 0) {
    centre /= fingers;
    if (begins) tapDown_ = centre;
    double spread = 0;
    for (const QEventPoint& point : touch->points()) {
      if (point.state() != QEventPoint::Released) spread += QLineF(place(point), centre).length();
    }
    spread /= fingers;
    if (fingers > 1) moved_ = true;
    if (QLineF(centre, tapDown_).length() > QGuiApplication::styleHints()->startDragDistance()) moved_ = true;
    // A finger put down or lifted starts the next step afresh, so the picture does not jump.
    const double factor = fingers > 1 && spread_ > 0 && spread > 0 ? spread / spread_ : 1;
    if (fingers == fingers_ && (factor != 1 || centre != centre_)) {
      step(centre, factor, centre - centre_);
      told(false);
    }
    centre_ = centre;
    spread_ = spread;
    fingers_ = fingers;
  }
  const bool ends = event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;
  if (!ends) return true;
  fingers_ = 0;
  // A tap is no step: only a pinch or a drag tells its end.
  if (stepped_) told(true);
  if (event->type() == QEvent::TouchCancel || moved_) {
    lastTapAt_.reset();
    return true;
  }
  const quint64 at = touch->timestamp();
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  if (lastTapAt_ && at - lastTapEnded_ <= quint64(interval) &&
      QLineF(*lastTapAt_, tapDown_).length() <= kDoubleTapSlop) {
    lastTapAt_.reset();
    if (onDoubleTap_) onDoubleTap_(tapDown_);
  } else {
    lastTapAt_ = tapDown_;
    lastTapEnded_ = at;
  }
  return true;
}

}  // namespace orv::ui
