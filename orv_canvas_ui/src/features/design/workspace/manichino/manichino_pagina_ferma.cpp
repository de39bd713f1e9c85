#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_pagina_ferma.h"

namespace orv::ui {

ManichinoPaginaFerma::ManichinoPaginaFerma(std::uint32_t accent, QWidget* parent)
    : QWidget(parent), accent_(accent) {
  setObjectName(QStringLiteral("manichino-pagina-ferma"));
}

void ManichinoPaginaFerma::setZoneCard(QWidget* card) {
  card_ = card;
  if (card_) {
    card_->setParent(this);
    card_->show();
  }
  dispone();
}

void ManichinoPaginaFerma::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  dispone();
}

void ManichinoPaginaFerma::dispone() {
  if (!card_) return;
  card_->setGeometry(layout().pageBox.toAlignedRect());
}

}  // namespace orv::ui
