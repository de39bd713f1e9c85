#include "orv_design_core/src/photo/riempi_buco.h"

#include <QPainter>
#include <algorithm>

namespace orv {

QImage mascheraPerRiempire(const ZonaMaschera& zona, int width, int height) {
  const int w = std::max(width, 1);
  const int h = std::max(height, 1);
  const QImage zone = zona.rasterizza(w, h);
  QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
  painter.drawImage(0, 0, zone);
  return out;
}

QImage incollaNelBuco(const QImage& foto, const QImage& filler, const ZonaMaschera& zona) {
  const int w = foto.width();
  const int h = foto.height();
  if (w <= 0 || h <= 0) return foto;
  QImage cut(w, h, QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  {
    QPainter painter(&cut);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, w, h), filler);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, zona.rasterizza(w, h));
  }
  QImage out = foto.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&out);
  painter.drawImage(0, 0, cut);
  painter.end();
  return out;
}

}  // namespace orv
