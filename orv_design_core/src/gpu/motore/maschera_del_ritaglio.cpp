#include "orv_design_core/src/gpu/motore/maschera_del_ritaglio.h"

#include <QImage>
#include <QPainter>

namespace orv {

const std::optional<MascheraDelRitaglio::Maschera>& MascheraDelRitaglio::per(const QPainterPath& ritaglio,
                                                                             QSize livello) {
  // Equal paths of one shared copy compare at once.
  if (ritaglio_ && livello_ == livello && *ritaglio_ == ritaglio) return maschera_;
  ritaglio_ = ritaglio;
  livello_ = livello;
  maschera_.reset();
  ++fatte_;
  const QRect dove = ritaglio.boundingRect()
                         .toAlignedRect()
                         .adjusted(-1, -1, 1, 1)
                         .intersected(QRect(QPoint(0, 0), livello));
  if (dove.isEmpty()) return maschera_;
  QImage mask(dove.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter p(&mask);
    p.translate(-dove.left(), -dove.top());
    p.fillPath(ritaglio, Qt::white);
  }
  maschera_ = Maschera{dove, immagineDaQImage(mask)};
  return maschera_;
}

}  // namespace orv
