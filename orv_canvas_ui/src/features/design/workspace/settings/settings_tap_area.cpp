#include "orv_canvas_ui/src/features/design/workspace/settings/settings_tap_area.h"

#include <QMouseEvent>

namespace orv::ui {

SettingsTapArea::SettingsTapArea(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  if (onTap_) setCursor(Qt::PointingHandCursor);
}

void SettingsTapArea::mousePressEvent(QMouseEvent* event) {
  pressed_ = onTap_ && event->button() == Qt::LeftButton;
  event->setAccepted(pressed_);
}

void SettingsTapArea::mouseReleaseEvent(QMouseEvent* event) {
  const bool tap = pressed_ && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (tap) onTap_();
}

}  // namespace orv::ui
