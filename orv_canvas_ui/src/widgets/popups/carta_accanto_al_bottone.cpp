#include "orv_canvas_ui/src/widgets/popups/carta_accanto_al_bottone.h"

#include <QEvent>

#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"

namespace orv::ui {

CartaAccantoAlBottone::CartaAccantoAlBottone(QWidget* host, Posto posto)
    : QWidget(host), posto_(std::move(posto)) {
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(host->rect());
  host->installEventFilter(this);
}

void CartaAccantoAlBottone::metti(const QString& name, QWidget* card) {
  card_ = card;
  mover_ = new SpostaCarta(name, card_, this);
  mover_->installEventFilter(this);
  place();
}

bool CartaAccantoAlBottone::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    place();
  }
  if (mover_ && watched == mover_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    setMask(QRegion(mover_->geometry()));
  return QWidget::eventFilter(watched, event);
}

void CartaAccantoAlBottone::place() {
  if (!mover_) return;
  const std::shared_ptr<WidgetKey> anchor = posto_.bottone ? posto_.bottone() : nullptr;
  const DesignFloatingPopupGeometry box = DesignFloatingPopupGeometry::compute(
      anchor.get(), this, posto_.altezza, posto_.larghezza, posto_.opzioni);
  card_->setFixedSize(QSizeF(box.width, box.height).toSize());
  mover_->adjustSize();
  mover_->setNaturalPosition(QPointF(box.left, box.top));
  setMask(QRegion(mover_->geometry()));
}

}  // namespace orv::ui
