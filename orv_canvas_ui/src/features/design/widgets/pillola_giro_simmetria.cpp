#include "orv_canvas_ui/src/features/design/widgets/pillola_giro_simmetria.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/i18n/key_text.h"

namespace orv::ui {

PillolaGiroSimmetria::PillolaGiroSimmetria(std::function<void()> onCentra, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("simmetria_gradi_centra"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 3, 6, 3);
  row->setSpacing(2);
  row->setSizeConstraint(QLayout::SetFixedSize);
  gradi_ = new QLabel(this);
  gradi_->setObjectName(QStringLiteral("simmetria_gradi"));
  gradi_->setStyleSheet(QStringLiteral("color: #ffffff; font-weight: 600;"));
  row->addWidget(gradi_);
  auto* centra = new QToolButton(this);
  centra->setObjectName(QStringLiteral("simmetria_centra"));
  centra->setText(QStringLiteral("\u00b7 ") + keyText("design.symmetry_centra"));
  centra->setAutoRaise(true);
  centra->setCursor(Qt::PointingHandCursor);
  centra->setStyleSheet(QStringLiteral("QToolButton { color: #ffffff; border: none; padding: 2px 4px; }"));
  connect(centra, &QToolButton::clicked, this, [onCentra = std::move(onCentra)] {
    if (onCentra) onCentra();
  });
  row->addWidget(centra);
}

QPoint PillolaGiroSimmetria::posto(QPointF centre, QSize size, QPointF knob) {
  const QRectF right(centre + QPointF(kDalCentro), QSizeF(size));
  const QPointF nearest(std::clamp(knob.x(), right.left(), right.right()),
                        std::clamp(knob.y(), right.top(), right.bottom()));
  if (std::hypot(knob.x() - nearest.x(), knob.y() - nearest.y()) >= kManopola)
    return right.topLeft().toPoint();
  return QPointF(centre.x() - kDalCentro.x() - size.width(), right.top()).toPoint();
}

void PillolaGiroSimmetria::mostra(int gradi) {
  gradi_->setText(QString::number(gradi) + QStringLiteral("\u00b0"));
  adjustSize();
}

void PillolaGiroSimmetria::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1C, 0x1C, 0x24, 0xE6));
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

}  // namespace orv::ui
