#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QtMath>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace orv::ui {
namespace {

QPointer<ToolbarButton>& draggingButton() {
  static QPointer<ToolbarButton> button;
  return button;
}

}  // namespace

bool ToolbarButton::aButtonIsDragging() {
  return draggingButton() && draggingButton()->dragging();
}

namespace {

// The face a drag carries: drawn only, so pointers pass through it to what lies under.
class DraggedFace : public QWidget {
 public:
  DraggedFace(QWidget* window, int size, std::function<void(QPainter&, const QRectF&)> paint)
      : QWidget(window), paint_(std::move(paint)) {
    setObjectName(QStringLiteral("faccia_trascinata"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(size, size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_(painter, QRectF(rect()));
  }

 private:
  std::function<void(QPainter&, const QRectF&)> paint_;
};

}  // namespace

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

ToolbarButton::~ToolbarButton() {
  delete dragFace_.data();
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

void ToolbarButton::setDragFace(int size, std::function<void(QPainter&, const QRectF&)> paint) {
  dragFaceSize_ = size;
  dragFacePainter_ = std::move(paint);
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
      draggingButton() = this;
      if (dragFacePainter_ && dragFaceSize_ > 0) {
        dragFace_ = new DraggedFace(window(), dragFaceSize_, dragFacePainter_);
        dragFace_->move(mapTo(window(), mapFromGlobal(lastGlobal_)) - grab_);
        dragFace_->show();
        dragFace_->raise();
      }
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
    if (dragFace_) dragFace_->move(mapTo(window(), event->position().toPoint()) - grab_);
  }
  lastGlobal_ = global;
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event) {
  dragDelay_.cancel();
  const bool wasPressed = std::exchange(pressed_, false);
  if (std::exchange(dragging_, false)) {
    if (draggingButton() == this) draggingButton().clear();
    delete dragFace_.data();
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
