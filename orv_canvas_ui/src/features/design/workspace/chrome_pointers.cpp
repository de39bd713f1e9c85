#include "orv_canvas_ui/src/features/design/workspace/chrome_pointers.h"

#include <QPointerEvent>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"

namespace orv::ui {

void reportChromePointers(DesignScreenBridge& bridge, const QEvent& event) {
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
      for (const QEventPoint& point : static_cast<const QPointerEvent&>(event).points())
        bridge.notifyChromePointerDown(point.id());
      break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletRelease:
      for (const QEventPoint& point : static_cast<const QPointerEvent&>(event).points())
        bridge.clearChromePointer(point.id());
      break;
    default:
      break;
  }
}

}  // namespace orv::ui
