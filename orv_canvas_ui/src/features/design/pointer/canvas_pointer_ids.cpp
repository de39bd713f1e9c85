#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_ids.h"

#include <QMouseEvent>
#include <QPointingDevice>

namespace orv::ui {
namespace {

// The second press of a fast double click comes as a double click in place of a press.
bool isMousePress(const QPointerEvent& event) {
  return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
}

// A press of one more mouse button while others are held goes on with the same contact.
bool addsAButton(const QPointerEvent& event) {
  if (!isMousePress(event)) return false;
  const auto& mouse = static_cast<const QMouseEvent&>(event);
  return (mouse.buttons() & ~mouse.button()) != Qt::NoButton;
}

}  // namespace

CanvasPointerIds& CanvasPointerIds::shared() {
  static CanvasPointerIds ids;
  return ids;
}

CanvasPointerIds::Key CanvasPointerIds::keyOf(const QPointerEvent& event, const QEventPoint& point) {
  const QPointingDevice* device = event.pointingDevice();
  if (device == nullptr) return {0, 0, point.id()};
  return {static_cast<int>(device->type()), device->systemId(), point.id()};
}

int CanvasPointerIds::down(const QPointerEvent& event, const QEventPoint& point) {
  Contact& contact = contacts_[keyOf(event, point)];
  // Widgets that hand a press on to their children make events of their own, sometimes
  // without a time: those are the press going on as well.
  const bool samePress = contact.down && (contact.pressedAt == event.timestamp() || event.timestamp() == 0 ||
                                          addsAButton(event));
  if (!samePress) {
    contact.id = next_++;
    contact.pressedAt = event.timestamp();
  }
  contact.down = true;
  if (isMousePress(event) && static_cast<const QMouseEvent&>(event).buttons() != Qt::LeftButton) {
    notPrimaryOnly_.insert(contact.id);
  } else if (!samePress) {
    notPrimaryOnly_.erase(contact.id);
  }
  return contact.id;
}

int CanvasPointerIds::current(const QPointerEvent& event, const QEventPoint& point) {
  const auto [it, added] = contacts_.try_emplace(keyOf(event, point));
  if (added) {
    it->second.id = next_++;
    it->second.pressedAt = event.timestamp();
  }
  return it->second.id;
}

void CanvasPointerIds::up(const QPointerEvent& event, const QEventPoint& point) {
  const auto it = contacts_.find(keyOf(event, point));
  if (it != contacts_.end()) it->second.down = false;
}

}  // namespace orv::ui
