#include "orv_canvas_ui/src/widgets/popups/popup_trascinabile.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

namespace orv::ui {

PopupTrascinabile::PopupTrascinabile(const QString& name, QPointF initialPosition, QSizeF size,
                                     QWidget* child, double headerHeight, QWidget* parent)
    : QWidget(parent),
      initial_(initialPosition),
      size_(size),
      headerHeight_(headerHeight),
      pos_(PopupSpostabile::posizioneRicordata()) {
  setObjectName(QStringLiteral("popup-trascinabile-") + name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child);
  if (parent) parent->installEventFilter(this);
  place();
}

void PopupTrascinabile::setInitial(QPointF initialPosition, QSizeF size) {
  initial_ = initialPosition;
  size_ = size;
  place();
}

QSizeF PopupTrascinabile::screen() const {
  return parentWidget() ? QSizeF(parentWidget()->size()) : size_;
}

void PopupTrascinabile::place() {
  const QPointF at = pos_ ? PopupSpostabile::dentro(*pos_, size_, screen()) : initial_;
  setGeometry(QRectF(at, size_).toRect());
}

void PopupTrascinabile::_trascina(QPointF delta) {
  pos_ = PopupSpostabile::dentro(pos_.value_or(initial_) + delta, size_, screen());
  place();
}

void PopupTrascinabile::_lascia() {
  if (pos_) PopupSpostabile::ricordaPosizione(*pos_);
}

bool PopupTrascinabile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
