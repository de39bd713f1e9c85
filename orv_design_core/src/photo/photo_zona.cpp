#include "orv_design_core/src/photo/photo_zona.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orv {

QImage PhotoZona::componi(const QImage& base, const QImage& edited, const QImage& mask, double forza) {
  const QRectF all = _all(base);
  QImage layer(base.size(), QImage::Format_ARGB32_Premultiplied);
  layer.fill(Qt::transparent);
  {
    QPainter p(&layer);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(all, edited);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(all, mask);
  }
  QImage out(base.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(all, base);
  p.setOpacity(std::clamp(forza, 0.0, 1.0));
  p.drawImage(all, layer);
  p.end();
  return out;
}

QImage PhotoZona::conZonaVisibile(const QImage& image, const QImage& mask) {
  const QRectF all = _all(image);
  QImage tint(image.size(), QImage::Format_ARGB32_Premultiplied);
  tint.fill(Qt::transparent);
  {
    QPainter p(&tint);
    p.drawImage(all, mask);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(all, QColor(255, 45, 85, 0x66));
  }
  QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.drawImage(0, 0, tint);
  p.end();
  return out;
}

QPointF PhotoZona::scenaInImmagine(const QRectF& rect, double rotation, bool flipH, bool flipV,
                                   QPointF point) {
  const QPointF c = rect.center();
  const double w = rect.width();
  const double h = rect.height();
  const double cs = std::cos(-rotation);
  const double sn = std::sin(-rotation);
  const double x = point.x() - c.x();
  const double y = point.y() - c.y();
  double dx = x * cs - y * sn + w / 2;
  double dy = x * sn + y * cs + h / 2;
  if (flipH) dx = w - dx;
  if (flipV) dy = h - dy;
  return QPointF(dx / w, dy / h);
}

}  // namespace orv
