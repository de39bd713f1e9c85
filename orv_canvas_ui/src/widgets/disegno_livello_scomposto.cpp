#include "orv_canvas_ui/src/widgets/disegno_livello_scomposto.h"

#include <QPainterPath>
#include <algorithm>

namespace orv::ui {
namespace {

const QColor kTrattoDeiPetali = QColor::fromRgba(0xFF1E2330);
const QColor kGrigioDelCentro = QColor::fromRgba(0xFFBDBDBD);

}  // namespace

DisegnoLivelloScomposto::DisegnoLivelloScomposto(LivelloScomposto kind, QWidget* parent)
    : QWidget(parent), kind_(kind) {
  setObjectName(QStringLiteral("disegno_livello_scomposto"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool DisegnoLivelloScomposto::setKind(LivelloScomposto kind) {
  if (kind == kind_) return false;
  kind_ = kind;
  update();
  return true;
}

void DisegnoLivelloScomposto::dipingi(QPainter& painter, const QRectF& area, LivelloScomposto kind) {
  const double r = std::min(area.width(), area.height()) / 2;
  if (r <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(area.center());
  // One petal pointing up: out along the right curve, back along the left one.
  QPainterPath petal;
  petal.moveTo(0, 0);
  petal.quadTo(0.28 * r, -0.5 * r, 0, -r);
  petal.quadTo(-0.28 * r, -0.5 * r, 0, 0);
  petal.closeSubpath();
  painter.setPen(QPen(kTrattoDeiPetali, 1));
  painter.setBrush(Qt::NoBrush);
  for (int k = 0; k < 6; ++k) {
    painter.save();
    painter.rotate(k * 60.0);
    painter.drawPath(petal);
    painter.restore();
  }
  switch (kind) {
    case LivelloScomposto::linee:
      painter.drawEllipse(QPointF(0, 0), 0.12 * r, 0.12 * r);
      break;
    case LivelloScomposto::grigi:
      painter.setPen(Qt::NoPen);
      painter.setBrush(kGrigioDelCentro);
      painter.drawEllipse(QPointF(0, 0), 0.48 * r, 0.48 * r);
      break;
    case LivelloScomposto::neri:
      painter.setPen(Qt::NoPen);
      painter.setBrush(kTrattoDeiPetali);
      painter.drawEllipse(QPointF(0, 0), 0.48 * r, 0.48 * r);
      break;
  }
  painter.restore();
}

void DisegnoLivelloScomposto::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  dipingi(painter, QRectF(rect()), kind_);
}

}  // namespace orv::ui
