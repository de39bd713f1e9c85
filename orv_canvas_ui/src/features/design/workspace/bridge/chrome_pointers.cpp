#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"

#include <QPointerEvent>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_ids.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {
namespace {

void pressed(DesignScreenBridge& bridge, const QPointerEvent& event, const QEventPoint& point) {
  bridge.notifyChromePointerDown(CanvasPointerIds::shared().down(event, point));
}

void released(DesignScreenBridge& bridge, const QPointerEvent& event, const QEventPoint& point) {
  CanvasPointerIds& ids = CanvasPointerIds::shared();
  bridge.clearChromePointer(ids.current(event, point));
  ids.up(event, point);
}

}  // namespace

void reportChromePointers(DesignScreenBridge& bridge, const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a fast double click
    case QEvent::TabletPress: {
      const auto& e = static_cast<const QPointerEvent&>(event);
      pressed(bridge, e, e.points().front());
      break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease: {
      const auto& e = static_cast<const QSinglePointEvent&>(event);
      // A mouse press goes on while any of its buttons is held.
      if (e.buttons() != Qt::NoButton) break;
      released(bridge, e, e.points().front());
      break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
      // Fingers come and go inside one touch sequence.
      const auto& e = static_cast<const QPointerEvent&>(event);
      for (const QEventPoint& point : e.points()) {
        if (point.state() == QEventPoint::Pressed) pressed(bridge, e, point);
        if (point.state() == QEventPoint::Released) released(bridge, e, point);
      }
      break;
    }
    case QEvent::TouchCancel: {
      const auto& e = static_cast<const QPointerEvent&>(event);
      for (const QEventPoint& point : e.points()) released(bridge, e, point);
      break;
    }
    default:
      break;
  }
}

void osservaPuntatoriChrome(QObject* object, QObject* filter) {
  object->installEventFilter(filter);
  for (QObject* child : object->children())
    if (child->isWidgetType()) osservaPuntatoriChrome(child, filter);
}

bool isChromePointer(ProviderContainer* container, int pointerId) {
  if (container == nullptr || container->isDisposed()) return false;
  return container->read(designScreenBridgeProvider)->chromePointers.count(pointerId) > 0;
}

}  // namespace orv::ui
