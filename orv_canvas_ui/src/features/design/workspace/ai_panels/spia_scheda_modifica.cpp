#include "orv_canvas_ui/src/features/design/workspace/ai_panels/spia_scheda_modifica.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

std::optional<QRectF> MisuraSchedaModifica::operator()() const {
  if (!card || card->width() <= 0 || card->height() <= 0) return std::nullopt;
  return QRectF(card->mapToGlobal(QPointF(0, 0)), QSizeF(card->size()));
}

SpiaSchedaModifica::SpiaSchedaModifica(std::shared_ptr<DesignScreenBridge> bridge, QWidget* card,
                                       QWidget* parent)
    : QWidget(parent), bridge_(std::move(bridge)), card_(card) {
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(card_);
  bridge_->misuraSchedaModifica = MisuraSchedaModifica{this};
}

SpiaSchedaModifica::~SpiaSchedaModifica() {
  const auto* mine = bridge_->misuraSchedaModifica.target<MisuraSchedaModifica>();
  if (mine && mine->card == this) bridge_->misuraSchedaModifica = nullptr;
}

}  // namespace orv::ui
