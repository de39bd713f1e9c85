#include "orv_design_core/src/canvas/geometry/disegna_misura.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

QFont labelFont() {
  QFont font;
  font.setPixelSize(12);
  font.setWeight(QFont::DemiBold);
  return font;
}

}  // namespace

void disegnaMisura(Canvas& canvas, const std::vector<QPointF>& points, uint32_t color,
                   const std::optional<QString>& label, double width) {
  if (points.size() < 2) return;
  const double w = std::isfinite(width) ? std::clamp(width, 0.6, 16.0) : 0.6;
  const CanvasPaint line = CanvasPaint::stroke(color, w, Qt::RoundCap);
  const CanvasPaint fill = CanvasPaint::fill(color);

  if (points.size() == 2) {
    canvas.drawLine(points.front(), points.back(), line);
  } else {
    QPainterPath path(points.front());
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    canvas.drawPath(path, line);
  }

  const auto capo = [&](QPointF p, QPointF direction) {
    const double d = len(direction);
    if (!(d >= 1.0)) return;
    const QPointF u = QPointF(-direction.y(), direction.x()) / d;
    const double h = 0.8 * w + 5.0;
    canvas.drawLine(p - u * h, p + u * h, line);
    canvas.drawCircle(p, 0.6 * w + 1.2, fill);
  };
  const size_t n = points.size();
  capo(points[0], points[1] - points[0]);
  capo(points[n - 1], points[n - 1] - points[n - 2]);

  if (!label || label->isEmpty()) return;
  const QPointF d = points[n - 1] - points[0];
  const QPointF anchor = n == 2 ? (points[0] + points[1]) / 2.0 : points[n / 2];
  const double dl = len(d);
  QPointF normal = dl >= 1.0 ? QPointF(-d.y(), d.x()) / dl : QPointF(0, -1);
  if (normal.y() > 0.0 || (normal.y() == 0.0 && normal.x() < 0.0)) normal = -normal;

  const QFont font = labelFont();
  const QFontMetricsF metrics(font);
  const double textW = metrics.horizontalAdvance(*label);
  const double textH = metrics.height();
  const double pillW = textW + 14.0;
  const double pillH = textH + 6.0;
  const double reach = w + 6.0 + (std::abs(normal.x()) * pillW + std::abs(normal.y()) * pillH) / 2.0;
  const QPointF centre = anchor + normal * reach;
  QPainterPath pill;
  pill.addRoundedRect(QRectF(centre.x() - pillW / 2, centre.y() - pillH / 2, pillW, pillH), pillH / 2,
                      pillH / 2);
  canvas.drawPath(pill, CanvasPaint::fill(0xFFFFFFFF));
  canvas.drawPath(pill, CanvasPaint::stroke(0xFFD0D0D6, 1.0, Qt::FlatCap));
  QPainterPath text;
  text.addText(centre.x() - textW / 2, centre.y() - textH / 2 + metrics.ascent(), font, *label);
  canvas.drawPath(text, CanvasPaint::fill(0xFF44444C));
}

}  // namespace orv
