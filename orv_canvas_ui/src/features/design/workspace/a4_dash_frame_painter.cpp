#include "orv_canvas_ui/src/features/design/workspace/a4_dash_frame_painter.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/geometry/argb_opacity.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {
namespace {

constexpr double kDash = 10;
constexpr double kDashPitch = 16;

int pagesAlong(double mm, double page) {
  if (!std::isfinite(mm)) return 1;
  return int(std::clamp(std::ceil(mm / page), 1.0, 16.0));
}

// Dashes every 16 px from `from` toward `to`, each 10 px long and cut at the end.
void dashedSide(Canvas& canvas, QPointF from, QPointF to, const CanvasPaint& paint) {
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  if (length <= 0) return;
  const QPointF unit = along / length;
  for (double start = 0; start < length; start += kDashPitch)
    canvas.drawLine(from + unit * start, from + unit * std::min(start + kDash, length), paint);
}

// The colour with its alpha replaced.
std::uint32_t withAlpha(std::uint32_t argb, double alpha) {
  return argbWithOpacity(argb | 0xFF000000u, alpha);
}

}  // namespace

A4Pages a4PagesFor(double widthMm, double heightMm) {
  return {pagesAlong(widthMm, 210), pagesAlong(heightMm, 297)};
}

void A4DashFramePainter::paint(Canvas& canvas, QSizeF size) const {
  QPainterPath band;
  band.addRoundedRect(QRectF(QPointF(0, 0), size), 2, 2);
  canvas.drawPath(band, CanvasPaint::stroke(bandColor, 6));
  const QRectF inset = QRectF(QPointF(0, 0), size).adjusted(2, 2, -2, -2);
  const CanvasPaint dash = CanvasPaint::stroke(dashColor, 2, Qt::FlatCap);
  const double l = inset.left(), t = inset.top(), r = inset.right(), b = inset.bottom();
  dashedSide(canvas, {l, t}, {r, t}, dash);
  dashedSide(canvas, {r, t}, {r, b}, dash);
  dashedSide(canvas, {r, b}, {l, b}, dash);
  dashedSide(canvas, {l, b}, {l, t}, dash);
  const A4Pages pages = a4PagesFor(widthMm, heightMm);
  if (pages.columns == 1 && pages.rows == 1) return;
  const CanvasPaint line = CanvasPaint::stroke(withAlpha(dashColor, 0.35), 1, Qt::FlatCap);
  for (int i = 1; i < pages.columns; ++i) {
    const double x = l + i * (r - l) / pages.columns;
    canvas.drawLine({x, t}, {x, b}, line);
  }
  for (int j = 1; j < pages.rows; ++j) {
    const double y = t + j * (b - t) / pages.rows;
    canvas.drawLine({l, y}, {r, y}, line);
  }
}

}  // namespace orv::ui
