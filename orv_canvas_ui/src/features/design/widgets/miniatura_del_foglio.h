#pragma once

// Where a layer's thumbnail lies in its tile: the whole picture, fitted and centred, so a
// mark near any edge of a tall or wide sheet still shows.

#include <QRectF>
#include <QSizeF>

namespace orv::ui {

inline QRectF miniaturaNelRiquadro(QSizeF picture, const QRectF& box) {
  if (!(picture.width() > 0) || !(picture.height() > 0)) return box;
  const QSizeF fitted = picture.scaled(box.size(), Qt::KeepAspectRatio);
  return QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

}  // namespace orv::ui
