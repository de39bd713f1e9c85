#include "orv_canvas_ui/src/widgets/entrata_crescente.h"

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>
#include <algorithm>

namespace orv::ui {
namespace {

class EntrataCrescente final : public QGraphicsEffect {
 public:
  EntrataCrescente(PernoEntrata perno, QObject* parent) : QGraphicsEffect(parent), perno_(perno) {}
  void setAvanzamento(double t) {
    t_ = t;
    update();
  }

 protected:
  void draw(QPainter* painter) override {
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QRectF box(offset, pixmap.deviceIndependentSize());
    const QPointF pivot(perno_ == PernoEntrata::altoCentro ? box.center().x() : box.right(), box.top());
    const double scale = scalaDellEntrataPopup(t_);
    painter->save();
    painter->setOpacity(painter->opacity() * t_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->translate(pivot);
    painter->scale(scale, scale);
    painter->translate(-pivot);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
  }

 private:
  PernoEntrata perno_;
  double t_ = 0;
};

}  // namespace

double scalaDellEntrataPopup(double t) {
  return 0.94 + 0.06 * std::clamp(t, 0.0, 1.0);
}

QVariantAnimation* avviaEntrataCrescente(QWidget* card, PernoEntrata perno) {
  auto* grow = new EntrataCrescente(perno, card);
  card->setGraphicsEffect(grow);
  auto* entrance = new QVariantAnimation(card);
  entrance->setObjectName(QStringLiteral("entrata_popup"));
  entrance->setDuration(200);
  entrance->setEasingCurve(QEasingCurve::OutCubic);
  entrance->setStartValue(0.0);
  entrance->setEndValue(1.0);
  QObject::connect(entrance, &QVariantAnimation::valueChanged, grow,
                   [grow](const QVariant& t) { grow->setAvanzamento(t.toDouble()); });
  QObject::connect(entrance, &QVariantAnimation::finished, card,
                   [card] { card->setGraphicsEffect(nullptr); });
  entrance->start(QAbstractAnimation::DeleteWhenStopped);
  return entrance;
}

}  // namespace orv::ui
