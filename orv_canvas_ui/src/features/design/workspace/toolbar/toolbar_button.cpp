#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "orv_canvas_ui/src/features/design/workspace/settings_kit_colors.h"

namespace orv::ui {

QString toolbarBadgeText(int count) {
  if (count <= 0) return {};
  if (count >= 10) return QStringLiteral("9+");
  return QString::number(count);
}

ToolbarButton::ToolbarButton(QString glyph, QString tooltip, QWidget* parent)
    : QWidget(parent), glyph_(std::move(glyph)) {
  setFixedSize(kToolbarButtonSize, kToolbarButtonSize);
  setToolTip(tooltip);
}

void ToolbarButton::setOnTap(std::function<void()> onTap) {
  onTap_ = std::move(onTap);
  setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void ToolbarButton::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  update();
}

void ToolbarButton::setLetter(std::optional<QString> letter) {
  letter_ = std::move(letter);
  update();
}

void ToolbarButton::setBadge(QString text) {
  if (badge_ == text) return;
  badge_ = std::move(text);
  update();
}

void ToolbarButton::setBusyRing(bool on) {
  if (busyRing_ == on) return;
  busyRing_ = on;
  update();
}

void ToolbarButton::setDrag(TimerService* timers, DropAction onDrop) {
  dragTimers_ = timers;
  onDrop_ = std::move(onDrop);
  if (!onDrop_) dragDelay_.cancel();
}

void ToolbarButton::setFacePainter(std::function<void(QPainter&, const QRectF&)> paint) {
  facePainter_ = std::move(paint);
  update();
}

void ToolbarButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (dragging_) painter.setOpacity(0.35);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (highlighted_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(settings_kit::accent(0.08));
    painter.drawRoundedRect(box, 8, 8);
  }
  const QColor ink = highlighted_ ? settings_kit::accent() : settings_kit::text(onTap_ ? 0.8 : 0.28);
  if (facePainter_) {
    facePainter_(painter, box);
  } else {
    QFont font = painter.font();
    font.setPixelSize(letter_ ? 15 : 20);
    font.setWeight(letter_ ? QFont::ExtraBold : QFont::Normal);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(box, Qt::AlignCenter, letter_.value_or(glyph_));
  }
  const QRectF corner(width() - 16, 2, 14, 14);
  if (!badge_.isEmpty()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD9, 0x2D, 0x20));
    painter.drawEllipse(corner);
    QFont small = painter.font();
    small.setPixelSize(8);
    small.setWeight(QFont::Bold);
    painter.setFont(small);
    painter.setPen(Qt::white);
    painter.drawText(corner, Qt::AlignCenter, badge_);
  } else if (busyRing_) {
    painter.setPen(QPen(settings_kit::accent(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(corner.adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
  }
}

void ToolbarButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  grab_ = event->position().toPoint();
  lastGlobal_ = event->globalPosition().toPoint();
  pathLength_ = 0;
  if (onDrop_ && dragTimers_) {
    dragDelay_ = dragTimers_->oneShot(kToolbarDragDelayMicros, [this] {
      dragging_ = true;
      update();
    });
  }
  event->accept();
}

void ToolbarButton::mouseMoveEvent(QMouseEvent* event) {
  const QPoint global = event->globalPosition().toPoint();
  if (dragging_) {
    const QPoint step = global - lastGlobal_;
    pathLength_ += std::hypot(double(step.x()), double(step.y()));
  }
  lastGlobal_ = global;
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
  dragDelay_.cancel();
  const bool wasPressed = std::exchange(pressed_, false);
  if (std::exchange(dragging_, false)) {
    update();
    const QPoint pointer = mapTo(window(), event->position().toPoint());
    if (onDrop_) onDrop_(pointer - grab_, pathLength_);
    return;
  }
  if (wasPressed && onTap_ && rect().contains(event->position().toPoint())) onTap_();
}

void ToolbarButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt's double click stands for the second press: each tap arrives on its own release,
  // and the toolbars tell double taps themselves.
  mousePressEvent(event);
}

}  // namespace orv::ui
