#include "zr_design/src/features/auth/simbolo_google.h"

#include <QPainter>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace zr {

namespace {

constexpr QPointF kCentre{24, 24};
constexpr double kOuter = 20;
constexpr double kInner = 12;

// A ring piece between two angles (degrees, counter-clockwise from three o'clock).
QPainterPath anello(double from, double span) {
  const QRectF outer(kCentre.x() - kOuter, kCentre.y() - kOuter, 2 * kOuter, 2 * kOuter);
  const QRectF inner(kCentre.x() - kInner, kCentre.y() - kInner, 2 * kInner, 2 * kInner);
  QPainterPath path;
  path.arcMoveTo(outer, from);
  path.arcTo(outer, from, span);
  path.arcTo(inner, from + span, -span);
  path.closeSubpath();
  return path;
}

}  // namespace

std::vector<std::pair<QPainterPath, uint32_t>> SimboloGooglePainter::_pezzi() {
  QPainterPath blu = anello(-40, 40);
  blu.addRect(QRectF(24, 20, kOuter, 8));
  return {{anello(40, 120), 0xFFEA4335},
          {blu.simplified(), 0xFF4285F4},
          {anello(160, 50), 0xFFFBBC05},
          {anello(210, 110), 0xFF34A853}};
}

void SimboloGooglePainter::paint(orv::Canvas& canvas, QSizeF size) {
  canvas.save();
  canvas.scale(size.width() / kGrid, size.height() / kGrid);
  for (const auto& [path, color] : _pezzi()) canvas.drawPath(path, orv::CanvasPaint::fill(color));
  canvas.restore();
}

SimboloGoogle::SimboloGoogle(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSize, kSize);
}

void SimboloGoogle::paintEvent(QPaintEvent*) {
  const qreal ratio = devicePixelRatioF();
  QImage image(QSize(kSize, kSize) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    orv::QPainterCanvas canvas(image);
    SimboloGooglePainter::paint(canvas, QSizeF(kSize, kSize) * ratio);
  }
  image.setDevicePixelRatio(ratio);
  QPainter(this).drawImage(QPointF(0, 0), image);
}

}  // namespace zr
