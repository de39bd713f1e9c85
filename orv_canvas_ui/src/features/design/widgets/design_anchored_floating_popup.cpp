#include "orv_canvas_ui/src/features/design/widgets/design_anchored_floating_popup.h"

#include <QEvent>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/widgets/design_floating_popup_card.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/entrata_crescente.h"
#include "orv_canvas_ui/src/widgets/popups/canvas_popup_scope.h"
#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"

namespace orv::ui {

DesignAnchoredFloatingPopup::DesignAnchoredFloatingPopup(Props props, QWidget* host)
    : QWidget(host), props_(std::move(props)) {
  setObjectName(QStringLiteral("design_anchored_floating_popup"));
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(host->rect());
  host->installEventFilter(this);
  new VeloPopup([this] { _chiudi(); }, this);
  card_ = new DesignFloatingPopupCard(
      props_.title, props_.icon, OrvColors::orvTextPrimary(host), [this] { _chiudi(); }, props_.body);
  mover_ = new SpostaCarta(QStringLiteral("popup:") + props_.title, card_, this);
  mover_->installEventFilter(this);
  place();
  avviaEntrataCrescente(mover_, PernoEntrata::altoCentro);
  if (CanvasPopupScope* scope = CanvasPopupScope::of(host))
    unregisterBack_ = scope->registraIndietro([this] { _chiudi(); });
}

DesignAnchoredFloatingPopup::~DesignAnchoredFloatingPopup() {
  if (unregisterBack_) std::exchange(unregisterBack_, nullptr)();
}

void DesignAnchoredFloatingPopup::_chiudi() {
  if (const auto close = props_.onClose) close();
}

QWidget* DesignAnchoredFloatingPopup::card() const {
  return card_;
}

void DesignAnchoredFloatingPopup::place() {
  const DesignFloatingPopupGeometry box =
      DesignFloatingPopupGeometry::compute(props_.anchorKey, this, props_.height, props_.width);
  card_->setFixedSize(QSizeF(box.width, box.height).toSize());
  mover_->adjustSize();
  mover_->setNaturalPosition(QPointF(box.left, box.top));
  setMask(QRegion(mover_->geometry()));
}

bool DesignAnchoredFloatingPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    place();
  }
  if (watched == mover_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
    setMask(QRegion(mover_->geometry()));
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
