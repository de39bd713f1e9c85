#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_drag_handle.h"

#include <QMouseEvent>
#include <QPainter>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

ToolbarDragHandle::ToolbarDragHandle(std::function<void(double)> onDrag, std::function<void()> onReset,
                                     QWidget* parent)
    : QWidget(parent), onDrag_(std::move(onDrag)), onReset_(std::move(onReset)) {
  setFixedSize(kToolbarButtonSize, kToolbarButtonSize);
  setCursor(Qt::OpenHandCursor);
  setToolTip(S::current()->t(QStringLiteral("workspace.move_toolbar")));
}

void ToolbarDragHandle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(settings_kit::text(0.45));
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 2; ++col) painter.drawEllipse(QPointF(16 + col * 8, 12 + row * 8), 1.8, 1.8);
}

void ToolbarDragHandle::mousePressEvent(QMouseEvent* event) {
  lastY_ = event->globalPosition().y();
  setCursor(Qt::ClosedHandCursor);
}

void ToolbarDragHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!lastY_) return;
  const double y = event->globalPosition().y();
  const double dy = y - *lastY_;
  lastY_ = y;
  if (dy != 0 && onDrag_) onDrag_(dy);
}

void ToolbarDragHandle::mouseReleaseEvent(QMouseEvent*) {
  lastY_.reset();
  setCursor(Qt::OpenHandCursor);
}

void ToolbarDragHandle::mouseDoubleClickEvent(QMouseEvent*) {
  lastY_.reset();
  if (onReset_) onReset_();
}

}  // namespace orv::ui
