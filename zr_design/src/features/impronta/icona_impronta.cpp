#include "zr_design/src/features/impronta/icona_impronta.h"

#include <QPainter>
#include <QPixmap>

namespace zr {

QIcon iconaImpronta(const QColor& colore, int lato) {
  QPixmap pixmap(lato * 2, lato * 2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(colore, lato * 0.14, Qt::SolidLine, Qt::RoundCap);
  painter.setPen(pen);
  const QPointF centre(lato, lato * 1.1);
  // Open ridges around the centre, each a little shorter at the bottom.
  for (int i = 1; i <= 4; ++i) {
    const double r = lato * 0.2 * i;
    painter.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), (-40 + i * 5) * 16,
                    (260 - i * 10) * 16);
  }
  painter.end();
  return QIcon(pixmap);
}

}  // namespace zr
