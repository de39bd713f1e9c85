#include "orv_canvas_ui/src/features/design/workspace/canvas_edge_back_gesture.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"

namespace orv::ui {
namespace {

// The mouse is one pointer; touch points keep their own ids, which are never negative.
constexpr int kMousePointer = -1;

}  // namespace

void EdgeBackSwipe::down(int pointer, QPointF at, double areaWidth, bool mayStart) {
  ++pointersDown_;
  if (pointersDown_ > 1) {
    // A second finger cancels the swipe.
    reset();
    return;
  }
  if (pointer_ || !mayStart) return;
  const bool left = at.x() <= edgeWidth_;
  const bool right = at.x() >= areaWidth - edgeWidth_;
  if (!left && !right) return;
  pointer_ = pointer;
  startX_ = at.x();
  fromLeft_ = left;
  armed_ = true;
}

void EdgeBackSwipe::move(int pointer, QPointF at) {
  if (pointer_ != pointer || !armed_ || !startX_) return;
  const double travel = fromLeft_ ? at.x() - *startX_ : *startX_ - at.x();
  if (travel < dragDistance_) return;
  // The swipe is done: going back may take away the widget under the finger, and with it
  // the finger's release, so nothing of this swipe is counted on.
  clear();
  if (onBack_) onBack_();
}

void EdgeBackSwipe::up(int pointer) {
  if (pointersDown_ > 0) --pointersDown_;
  if (pointer_ == pointer) reset();
}

void EdgeBackSwipe::clear() {
  pointersDown_ = 0;
  reset();
}

void EdgeBackSwipe::reset() {
  pointer_.reset();
  startX_.reset();
  armed_ = false;
}

CanvasEdgeBackGesture::CanvasEdgeBackGesture(QWidget* area, std::function<void()> onBack, Haptics& haptics)
    : QObject(area), area_(area), swipe_([onBack = std::move(onBack), &haptics] {
        haptics.impact(HapticImpact::light);
        if (onBack) onBack();
      }) {
  // Touches no widget takes still reach the area, so their moves come to this watcher.
  area->setAttribute(Qt::WA_AcceptTouchEvents);
  qApp->installEventFilter(this);
}

CanvasEdgeBackGesture::~CanvasEdgeBackGesture() {
  qApp->removeEventFilter(this);
}

bool CanvasEdgeBackGesture::seen(const QEvent& event) {
  const auto& pointerEvent = static_cast<const QPointerEvent&>(event);
  std::size_t key = qHash(int(event.type())) ^ qHash(pointerEvent.timestamp());
  for (const QEventPoint& point : pointerEvent.points())
    key = key * 31 + qHash(point.id()) + qHash(point.globalPosition().x()) * 7 +
          qHash(point.globalPosition().y());
  if (key == lastKey_) return true;
  lastKey_ = key;
  return false;
}

bool CanvasEdgeBackGesture::onASlider(QPointF global) const {
  QWidget* window = area_->window();
  for (QWidget* w = window->childAt(window->mapFromGlobal(global).toPoint()); w && w != window;
       w = w->parentWidget()) {
    if (qobject_cast<QAbstractSlider*>(w)) return true;
  }
  return false;
}

bool CanvasEdgeBackGesture::eventFilter(QObject* watched, QEvent* event) {
  // Every event of the application passes here: anything but a touch or a mouse button or
  // move leaves at once, before the widget checks.
  const QEvent::Type type = event->type();
  switch (type) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      break;
    default:
      return false;
  }
  if (!area_ || !area_->isVisible() || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  if (target->window() != area_->window() || (target != area_ && !area_->isAncestorOf(target))) return false;
  const double width = area_->width();
  switch (type) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      if (seen(*event)) break;
      const auto& touch = static_cast<const QTouchEvent&>(*event);
      // Fingers of a touch no widget took leave no end behind; a touch that begins has
      // none down before it. But a widget that takes touches (a body view) gets a begin
      // of its own for the fingers on it: one touch split among widgets (its parts share
      // the time), or a finger landing on it while the one followed is down elsewhere, is
      // more fingers to the swipe.
      if (type == QEvent::TouchBegin) {
        const auto followed = swipe_.tracked();
        const bool elsewhere =
            followed && std::none_of(touch.points().begin(), touch.points().end(),
                                     [&](const QEventPoint& p) { return p.id() == *followed; });
        if (!elsewhere && lastTouchTime_ != touch.timestamp()) swipe_.clear();
      }
      lastTouchTime_ = touch.timestamp();
      for (const QEventPoint& point : touch.points()) {
        const QPointF at = area_->mapFromGlobal(point.globalPosition());
        const int id = point.id() < 0 ? 0 : point.id();
        if (type == QEvent::TouchCancel || point.state() == QEventPoint::Released) {
          swipe_.up(id);
        } else if (point.state() == QEventPoint::Pressed) {
          swipe_.down(id, at, width, !onASlider(point.globalPosition()));
        } else if (point.state() == QEventPoint::Updated) {
          swipe_.move(id, at);
        }
      }
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      if (seen(*event)) break;
      const QPointF at = area_->mapFromGlobal(mouse.globalPosition());
      // A touch no widget took comes on as a mouse made from it: its press was counted as
      // the touch went down, its moves and release are the followed finger's.
      const bool fromTouch =
          mouse.pointingDevice() && mouse.pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
      const int pointer = fromTouch ? swipe_.tracked().value_or(kMousePointer) : kMousePointer;
      if (type == QEvent::MouseButtonPress && mouse.buttons() == mouse.button()) {
        // The mouse's first button: nothing of the mouse was down before.
        if (!fromTouch) {
          swipe_.clear();
          swipe_.down(pointer, at, width, !onASlider(mouse.globalPosition()));
        }
      } else if (type == QEvent::MouseMove && ToolbarButton::aButtonIsDragging()) {
        // A toolbar button near the edge dragging a puck out is no swipe back.
        swipe_.clear();
      } else if (type == QEvent::MouseMove && mouse.buttons() != Qt::NoButton) {
        swipe_.move(pointer, at);
      } else if (type == QEvent::MouseButtonRelease && mouse.buttons() == Qt::NoButton) {
        swipe_.up(pointer);
      }
      break;
    }
    default:
      break;
  }
  return false;
}

}  // namespace orv::ui
