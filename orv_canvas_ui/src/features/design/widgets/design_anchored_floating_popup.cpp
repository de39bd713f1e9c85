#include "orv_canvas_ui/src/features/design/widgets/design_anchored_floating_popup.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsEffect>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/widgets/design_floating_popup_card.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/canvas_popup_scope.h"
#include "orv_canvas_ui/src/widgets/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/sposta_carta.h"
#include "orv_canvas_ui/src/widgets/velo_popup.h"

namespace orv::ui {
namespace {

// Fades the card in and grows it about its top centre while it enters.
class EntrataDellaCarta final : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;
  void setAvanzamento(double t) {
    t_ = t;
    update();
  }

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF box(offset, pixmap.deviceIndependentSize());
    const double scale = scalaDellEntrataPopup(t_);
    painter->save();
    painter->setOpacity(painter->opacity() * t_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF pivot(box.center().x(), box.top());
    painter->translate(pivot);
    painter->scale(scale, scale);
    painter->translate(-pivot);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
  }

 private:
  double t_ = 0;
};

}  // namespace

double scalaDellEntrataPopup(double t) {
  return 0.94 + 0.06 * std::clamp(t, 0.0, 1.0);
}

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
  auto* grow = new EntrataDellaCarta(mover_);
  mover_->setGraphicsEffect(grow);
  auto* entrance = new QVariantAnimation(mover_);
  entrance->setObjectName(QStringLiteral("entrata_popup"));
  entrance->setDuration(200);
  entrance->setEasingCurve(QEasingCurve::OutCubic);
  entrance->setStartValue(0.0);
  entrance->setEndValue(1.0);
  connect(entrance, &QVariantAnimation::valueChanged, grow,
          [grow](const QVariant& t) { grow->setAvanzamento(t.toDouble()); });
  // Once in, the card is drawn as it is, crisp and without the effect's copy.
  connect(entrance, &QVariantAnimation::finished, mover_,
          [mover = mover_] { mover->setGraphicsEffect(nullptr); });
  entrance->start(QAbstractAnimation::DeleteWhenStopped);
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
