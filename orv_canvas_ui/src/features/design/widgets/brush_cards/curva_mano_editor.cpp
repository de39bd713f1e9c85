#include "orv_canvas_ui/src/features/design/widgets/brush_cards/curva_mano_editor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

CurvaManoEditor::CurvaManoEditor(const CurvaMano& curva, std::function<void(const CurvaMano&)> onChanged,
                                 int height, QWidget* parent)
    : QWidget(parent), curva_(curva), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("curva-mano"));
  setFixedHeight(height);
  setMinimumWidth(60);
}

void CurvaManoEditor::setCurva(const CurvaMano& curva) {
  if (curva == curva_) return;
  curva_ = curva;
  update();
}

QPointF CurvaManoEditor::_puntoDa(QPointF local) const {
  const double w = std::max(1, width()), h = std::max(1, height());
  return {std::clamp(local.x() / w, 0.0, 1.0), std::clamp(1 - local.y() / h, 0.0, 1.0)};
}

void CurvaManoEditor::_inizia(QPointF local) {
  const QPointF p = _puntoDa(local);
  const auto dist2 = [p](double x, double y) {
    return (p.x() - x) * (p.x() - x) + (p.y() - y) * (p.y() - y);
  };
  // A tie takes the first point.
  presa_ = dist2(curva_.x1, curva_.y1) > dist2(curva_.x2, curva_.y2) ? 2 : 1;
  update();
  _muovi(local);
}

void CurvaManoEditor::_muovi(QPointF local) {
  if (!presa_) return;
  const QPointF p = _puntoDa(local);
  CurvaMano next = curva_;
  if (*presa_ == 1) {
    next.x1 = CurvaMano::tra(p.x(), 0.05, curva_.x2 - 0.05);
    next.y1 = CurvaMano::tra(p.y(), 0, curva_.y2);
  } else {
    next.x2 = CurvaMano::tra(p.x(), curva_.x1 + 0.05, 0.95);
    next.y2 = CurvaMano::tra(p.y(), curva_.y1, 1);
  }
  if (onChanged_) onChanged_(next.sistemata());
}

void CurvaManoEditor::_lascia() {
  presa_.reset();
  update();
}

void CurvaManoEditor::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  _inizia(event->position());
}

void CurvaManoEditor::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  _muovi(event->position());
}

void CurvaManoEditor::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  _lascia();
}

void CurvaManoEditor::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double w = width(), h = height();
  QColor grey(0x80, 0x80, 0x80);
  grey.setAlphaF(0.06f);
  painter.setPen(QPen(settings_kit::line(), 1));
  painter.setBrush(grey);
  painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 10, 10);
  painter.setPen(QPen(settings_kit::line(0.6), 0.6));
  for (int i = 1; i <= 3; ++i) {
    painter.drawLine(QPointF(w * i / 4, 0), QPointF(w * i / 4, h));
    painter.drawLine(QPointF(0, h * i / 4), QPointF(w, h * i / 4));
  }
  QPainterPath path(QPointF(0, h));
  for (int i = 1; i <= 48; ++i) path.lineTo(i / 48.0 * w, (1 - curva_.valuta(i / 48.0)) * h);
  QPen curvePen(settings_kit::accent(), 2.5);
  curvePen.setCapStyle(Qt::RoundCap);
  painter.setPen(curvePen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  const auto point = [&](double x, double y, bool grabbed) {
    const double r = grabbed ? 9 : 7;
    const QPointF c(x * w, (1 - y) * h);
    painter.setPen(Qt::NoPen);
    painter.setBrush(settings_kit::line());
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(settings_kit::accent(), 2.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, r, r);
  };
  point(curva_.x1, curva_.y1, presa_ == 1);
  point(curva_.x2, curva_.y2, presa_ == 2);
  const auto strings = S::current();
  QFont small = font();
  small.setPixelSize(10);
  painter.setFont(small);
  painter.setPen(settings_kit::text(0.45));
  const QRectF band(6, h - 18, w - 12, 16);
  painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                   strings->t(QStringLiteral("design.curva_mano_leggera")));
  painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter,
                   strings->t(QStringLiteral("design.curva_mano_pesante")));
}

}  // namespace orv::ui
