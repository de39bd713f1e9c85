#include "orv_canvas_ui/src/features/design/widgets/pillola_disegno.h"

#include <QPainterPath>

namespace orv::ui {

void disegnaOmbraPillola(QPainter& painter, const QRectF& pill) {
  constexpr int kSteps = 6;
  constexpr double kBlur = 12;
  painter.save();
  painter.setPen(Qt::NoPen);
  const QRectF shadow = pill.translated(0, 3);
  for (int i = kSteps; i >= 1; --i) {
    const double grow = kBlur / 2 * i / kSteps;
    const QRectF r = shadow.adjusted(-grow, -grow, grow, grow);
    painter.setBrush(QColor(0, 0, 0, static_cast<int>(255 * 0.12 / kSteps)));
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }
  painter.restore();
}

void disegnaPillola(QPainter& painter, const QRectF& pill, const QColor& fill, const QColor& border) {
  painter.save();
  painter.setBrush(fill);
  painter.setPen(border.isValid() ? QPen(border, 1) : QPen(Qt::NoPen));
  painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
  painter.restore();
}

}  // namespace orv::ui
