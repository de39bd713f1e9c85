#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_on_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <cmath>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_ids.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/canvas_view_mapping.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_widget_kit.h"
#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_faces.h"

namespace orv::ui {
namespace {

PuckPointer puckPointerOf(const QPointerEvent& event) {
  switch (event.pointingDevice()->type()) {
    case QInputDevice::DeviceType::Mouse:
    case QInputDevice::DeviceType::TouchPad:
      return PuckPointer::mouse;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
      return PuckPointer::pen;
    case QInputDevice::DeviceType::TouchScreen:
      return PuckPointer::touch;
    default:
      return PuckPointer::other;
  }
}

}  // namespace

InkPuckOnCanvas::InkPuckOnCanvas(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_TranslucentBackground);
}

std::shared_ptr<DesignScreenBridge> InkPuckOnCanvas::bridge() const {
  return container_.read(designScreenBridgeProvider);
}

double InkPuckOnCanvas::diameter() const {
  return diameterAt(canvasZoom(*bridge()));
}

void InkPuckOnCanvas::place() {
  const auto b = bridge();
  const std::optional<QRectF> box = canvasViewBoxOf(*b);
  const QPointF origin =
      box && b->activeSheetCraftOrigin ? b->activeSheetCraftOrigin(box->size()) : QPointF();
  const std::optional<QPointF> global = canvasSceneToGlobal(*b, dragScene_.value_or(recordScene()) + origin);
  setVisible(global.has_value() && parentWidget());
  if (!global || !parentWidget()) return;
  const QPointF at = parentWidget()->mapFromGlobal(*global);
  const double side = diameter() + 12;
  setGeometry(QRectF(at - QPointF(side / 2, side / 2), QSizeF(side, side)).toRect());
  update();
}

void InkPuckOnCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintFace(painter, QRectF(rect()), diameter());
}

void InkPuckOnCanvas::track(int pointer, QPointF global) {
  tracked_ = pointer;
  downPosition_ = global;
  startScene_ = recordScene();
}

void InkPuckOnCanvas::move(int pointer, QPointF global) {
  if (tracked_ != pointer || !downPosition_ || !startScene_) return;
  QPointF delta = global - *downPosition_;
  if (std::hypot(delta.x(), delta.y()) > kTapSlop) {
    moved_ = true;
    movedFar();
  }
  const double zoom = canvasZoom(*bridge());
  if (zoom > 0) delta /= zoom;
  dragScene_ = *startScene_ + delta;
  place();
}

void InkPuckOnCanvas::forget() {
  tracked_.reset();
  downPosition_.reset();
  startScene_.reset();
  dragScene_.reset();
  moved_ = false;
}

void InkPuckOnCanvas::pointerDown(int pointer, QPointF global, PuckPointer kind, Qt::MouseButtons buttons) {
  // The canvas below leaves every pointer on a puck alone.
  bridge()->notifyChromePointerDown(pointer);
  moved_ = false;
  down(pointer, global, kind, buttons);
}

void InkPuckOnCanvas::pointerUp(int pointer, bool touch) {
  up(pointer, touch);
  bridge()->clearChromePointer(pointer);
}

bool InkPuckOnCanvas::event(QEvent* event) {
  // Pointers are named as the canvas names them, so it knows them for the chrome's.
  CanvasPointerIds& ids = CanvasPointerIds::shared();
  const auto released = [&ids](const QPointerEvent& e, const QEventPoint& p) {
    const int id = ids.current(e, p);
    ids.up(e, p);
    return id;
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TabletPress: {
      auto* e = static_cast<QSinglePointEvent*>(event);
      pointerDown(ids.down(*e, e->point(0)), e->globalPosition(), puckPointerOf(*e), e->buttons());
      event->accept();
      return true;
    }
    case QEvent::MouseMove:
    case QEvent::TabletMove: {
      auto* e = static_cast<QSinglePointEvent*>(event);
      move(ids.current(*e, e->point(0)), e->globalPosition());
      event->accept();
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease: {
      auto* e = static_cast<QSinglePointEvent*>(event);
      pointerUp(released(*e, e->point(0)), false);
      event->accept();
      return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      auto* e = static_cast<QTouchEvent*>(event);
      const bool cancel = event->type() == QEvent::TouchCancel;
      for (const QEventPoint& p : e->points()) {
        if (cancel || p.state() == QEventPoint::Released) {
          pointerUp(released(*e, p), true);
        } else if (p.state() == QEventPoint::Pressed) {
          pointerDown(ids.down(*e, p), p.globalPosition(), PuckPointer::touch, Qt::NoButton);
        } else if (p.state() == QEventPoint::Updated) {
          move(ids.current(*e, p), p.globalPosition());
        }
      }
      event->accept();
      return true;
    }
    default:
      return QWidget::event(event);
  }
}

InkBrushPuckOnCanvas::InkBrushPuckOnCanvas(ProviderContainer& container, TimerService& timers,
                                           InkBrushPuckItem record, QWidget* parent)
    : InkPuckOnCanvas(container, parent), timers_(timers), record_(std::move(record)) {
  setObjectName(record_.id);
}

void InkBrushPuckOnCanvas::setRecord(InkBrushPuckItem record) {
  record_ = std::move(record);
  place();
}

double InkBrushPuckOnCanvas::diameterAt(double zoom) const {
  return brushPuckDiameter(zoom);
}

void InkBrushPuckOnCanvas::paintFace(QPainter& painter, const QRectF& box, double d) {
  paintBrushPuckFace(painter, box, d, QColor::fromRgba(record_.color), record_.label);
}

void InkBrushPuckOnCanvas::down(int pointer, QPointF global, PuckPointer, Qt::MouseButtons) {
  track(pointer, global);
  longPressed_ = false;
  hold_ = timers_.oneShot(kRemoveHoldMicros, [this, pointer] {
    if (moved_ || tracked_ != pointer) return;
    longPressed_ = true;
    callIfSet(bridge()->removeBrushPuck, record_.id);
  });
}

void InkBrushPuckOnCanvas::up(int pointer, bool) {
  hold_.cancel();
  if (tracked_ != pointer) return;
  if (!longPressed_) {
    if (!dragScene_ || !moved_) {
      callIfSet(bridge()->applyBrushFromPuck, record_.id);
    } else {
      callIfSet(bridge()->moveBrushPuckToScene, record_.id, *dragScene_);
    }
  }
  forget();
  place();
}

InkColorPuckOnCanvas::InkColorPuckOnCanvas(ProviderContainer& container, InkColorPuckItem record,
                                           QWidget* parent)
    : InkPuckOnCanvas(container, parent), record_(std::move(record)) {
  setObjectName(record_.id);
}

void InkColorPuckOnCanvas::setRecord(InkColorPuckItem record) {
  record_ = std::move(record);
  place();
}

double InkColorPuckOnCanvas::diameterAt(double zoom) const {
  return colorPuckDiameter(zoom);
}

void InkColorPuckOnCanvas::paintFace(QPainter& painter, const QRectF& box, double d) {
  paintColorPuckFace(painter, box, d, QColor::fromRgba(record_.color), false, 0);
}

void InkColorPuckOnCanvas::down(int pointer, QPointF global, PuckPointer kind, Qt::MouseButtons buttons) {
  const bool pick = kind == PuckPointer::pen || (kind == PuckPointer::mouse && buttons == Qt::LeftButton);
  if (pick) {
    callIfSet(bridge()->pickInkColorFromPuck, record_.id);
  } else if (kind == PuckPointer::touch) {
    track(pointer, global);
  }
}

void InkColorPuckOnCanvas::up(int pointer, bool touch) {
  if (tracked_ != pointer) return;
  if (dragScene_) {
    callIfSet(bridge()->moveColorPuckToScene, record_.id, *dragScene_);
  } else if (!moved_ && touch) {
    callIfSet(bridge()->openColorDiscForPuck, record_.id);
  }
  forget();
  place();
}

}  // namespace orv::ui
