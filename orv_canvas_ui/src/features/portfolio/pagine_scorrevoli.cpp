#include "orv_canvas_ui/src/features/portfolio/pagine_scorrevoli.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace orv::ui {

PagineScorrevoli::PagineScorrevoli(std::function<QWidget*(int, QWidget*)> build, QWidget* parent)
    : QWidget(parent), build_(std::move(build)) {
  setFocusPolicy(Qt::StrongFocus);
  slide_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    if (page_) page_->move(static_cast<int>(value.toDouble()), 0);
  });
}

void PagineScorrevoli::setCount(int count) {
  count_ = std::max(0, count);
  show(std::clamp(index_, 0, std::max(0, count_ - 1)));
}

void PagineScorrevoli::rebuild() {
  show(index_);
}

void PagineScorrevoli::moveTo(int index, int durationMs) {
  const int target = std::clamp(index, 0, std::max(0, count_ - 1));
  const int from = index_;
  show(target);
  if (durationMs > 0 && page_ && target != from) {
    slide_.stop();
    slide_.setDuration(durationMs);
    slide_.setStartValue(static_cast<double>(target > from ? width() : -width()));
    slide_.setEndValue(0.0);
    slide_.start();
  }
}

void PagineScorrevoli::show(int index) {
  const bool changed = index != index_;
  index_ = index;
  if (page_) {
    page_->hide();
    page_->setParent(nullptr);
    page_->deleteLater();
    page_ = nullptr;
  }
  if (count_ > 0) {
    page_ = build_(index_, this);
    page_->setGeometry(rect());
    page_->installEventFilter(this);
    for (QWidget* child : page_->findChildren<QWidget*>()) child->installEventFilter(this);
    page_->show();
  }
  if (changed && onPageChanged) onPageChanged(index_);
}

void PagineScorrevoli::resizeEvent(QResizeEvent*) {
  if (page_) page_->setGeometry(rect());
}

bool PagineScorrevoli::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    pressedAt_ = static_cast<QMouseEvent*>(event)->globalPosition();
  } else if (event->type() == QEvent::MouseButtonRelease && pressedAt_) {
    const double dx = static_cast<QMouseEvent*>(event)->globalPosition().x() - pressedAt_->x();
    pressedAt_.reset();
    if (swipe_ && std::abs(dx) > width() / 3.0) moveTo(index_ + (dx < 0 ? 1 : -1), 280);
  }
  return false;
}

void PagineScorrevoli::keyPressEvent(QKeyEvent* event) {
  if (swipe_ && event->key() == Qt::Key_Right) {
    moveTo(index_ + 1, 280);
  } else if (swipe_ && event->key() == Qt::Key_Left) {
    moveTo(index_ - 1, 280);
  } else {
    QWidget::keyPressEvent(event);
  }
}

}  // namespace orv::ui
