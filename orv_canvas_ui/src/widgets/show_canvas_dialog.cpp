#include "orv_canvas_ui/src/widgets/show_canvas_dialog.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orv::ui {

CanvasDialogBarrier::CanvasDialogBarrier(QWidget* window, const CanvasDialogOptions& options,
                                         std::function<void()> onDismiss)
    : QWidget(window), options_(options), onDismiss_(std::move(onDismiss)) {
  setObjectName(QStringLiteral("canvas_dialog_barrier"));
  window->installEventFilter(this);
  setGeometry(window->rect());
  raise();
  show();
}

void CanvasDialogBarrier::setContent(QWidget* content) {
  content_ = content;
  if (!content_) return;
  content_->setParent(this);
  content_->show();
  place();
  content_->setFocus();
}

bool CanvasDialogBarrier::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget()) {
    if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Popups added to the window while the dialog is up start below it.
    if (event->type() == QEvent::ChildAdded) raise();
  }
  return QWidget::eventFilter(watched, event);
}

void CanvasDialogBarrier::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (content_ && content_->geometry().contains(event->position().toPoint())) return;
  if (options_.barrierDismissible && onDismiss_) onDismiss_();
}

void CanvasDialogBarrier::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), options_.barrierColor);
}

void CanvasDialogBarrier::resizeEvent(QResizeEvent*) {
  place();
}

void CanvasDialogBarrier::place() {
  if (!content_) return;
  content_->adjustSize();
  const QSize size = content_->size().boundedTo(this->size());
  content_->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

CanvasDialogBarrier* openCanvasDialogBarrier(QWidget* context, const CanvasDialogOptions& options,
                                             std::function<void()> onDismiss) {
  QWidget* window = context ? context->window() : nullptr;
  if (!window) return nullptr;
  return new CanvasDialogBarrier(window, options, std::move(onDismiss));
}

}  // namespace orv::ui
