#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_chrome_layer.h"

#include <QChildEvent>

namespace orv::ui {

WorkspaceChromeLayer::WorkspaceChromeLayer(QWidget* parent) : QWidget(parent) {
  updateHitRegion();
}

QRegion WorkspaceChromeLayer::hitRegion() const {
  QRegion region;
  for (QObject* object : children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child && !child->isHidden() && !child->testAttribute(Qt::WA_TransparentForMouseEvents))
      region += child->geometry();
  }
  return region;
}

void applyHitRegion(QWidget& widget, const QRegion& region) {
  // An empty mask would mean no mask at all: with nothing shown the widget lets every
  // pointer through instead.
  widget.setAttribute(Qt::WA_TransparentForMouseEvents, region.isEmpty());
  if (region.isEmpty()) {
    widget.clearMask();
  } else {
    widget.setMask(region);
  }
}

void WorkspaceChromeLayer::updateHitRegion() {
  applyHitRegion(*this, hitRegion());
}

bool WorkspaceChromeLayer::event(QEvent* event) {
  if (event->type() == QEvent::ChildAdded) {
    QObject* child = static_cast<QChildEvent*>(event)->child();
    if (child->isWidgetType()) child->installEventFilter(this);
    updateHitRegion();
  } else if (event->type() == QEvent::ChildRemoved) {
    updateHitRegion();
  }
  return QWidget::event(event);
}

bool WorkspaceChromeLayer::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      if (watched->parent() == this) updateHitRegion();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
