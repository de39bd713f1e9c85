#include "orv_design_core/src/photo/riempi_buco.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// The pixels the zone can cover, its feathering included; the whole image for an inverted
// zone, an empty rectangle for one that covers nothing.
QRect portataDellaZona(const ZonaMaschera& zona, int w, int h) {
  const QRect all(0, 0, w, h);
  if (zona.invertita) return all;
  const double sigma = zona.sigmaMorbidezza(w);
  const double feather = sigma >= 0.3 ? 3 * sigma + 2 : 2;
  QRectF reach;
  for (const ZonaTratto& s : zona.tratti) {
    if (s.tipo == ZonaTipo::gomma || s.punti.empty()) continue;
    const double r = s.tipo == ZonaTipo::contorno ? 0 : std::max(s.raggio * w, 0.5);
    for (const QPointF& p : s.punti) {
      const QRectF dot(p.x() * w - r, p.y() * h - r, 2 * r, 2 * r);
      reach = reach.isNull() ? dot : reach.united(dot);
    }
  }
  if (reach.isNull()) return {};
  return reach.adjusted(-feather, -feather, feather, feather).toAlignedRect().intersected(all);
}

// The zone as seen by a crop of the image: points, radii and softness measured in it, so
// its mask is the full-size mask's pixels over that crop.
ZonaMaschera nelRitaglio(const ZonaMaschera& zona, int w, int h, const QRect& crop) {
  ZonaMaschera out = zona;
  const double sx = double(w) / crop.width();
  for (ZonaTratto& s : out.tratti) {
    s.raggio *= sx;
    for (QPointF& p : s.punti)
      p = QPointF((p.x() * w - crop.x()) / crop.width(), (p.y() * h - crop.y()) / crop.height());
  }
  out.morbidezza *= sx;
  return out;
}

// The zone's mask at w x h. A wide feather is blurred on a copy a k-th of the size (k keeps
// the small blur at 4 px or more) and stretched back: the blurred mask has no detail finer
// than its blur, so the stretch loses nothing one sees, and the blur costs a k²-th.
QImage mascheraMorbida(const ZonaMaschera& zona, int w, int h) {
  const double sigma = zona.sigmaMorbidezza(w);
  const int k = sigma >= 8 ? int(sigma / 4) : 1;
  if (k <= 1) return zona.rasterizza(w, h);
  const QImage small = zona.rasterizza(std::max(1, (w + k - 1) / k), std::max(1, (h + k - 1) / k));
  return small.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage mascheraPerRiempire(const ZonaMaschera& zona, int width, int height) {
  const int w = std::max(width, 1);
  const int h = std::max(height, 1);
  const QImage zone = mascheraMorbida(zona, w, h);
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
  QImage out = foto.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (w <= 0 || h <= 0 || filler.isNull()) return out;
  // Outside its reach the zone has no coverage: only that part is cut and pasted.
  const QRect crop = portataDellaZona(zona, w, h);
  if (crop.isEmpty()) return out;
  QImage cut(crop.size(), QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  {
    QPainter painter(&cut);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double fx = double(filler.width()) / w;
    const double fy = double(filler.height()) / h;
    const QRectF source(crop.x() * fx, crop.y() * fy, crop.width() * fx, crop.height() * fy);
    painter.drawImage(QRectF(0, 0, crop.width(), crop.height()), filler, source);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mascheraMorbida(nelRitaglio(zona, w, h, crop), crop.width(), crop.height()));
  }
  QPainter painter(&out);
  painter.drawImage(crop.topLeft(), cut);
  painter.end();
  return out;
}

}  // namespace orv
