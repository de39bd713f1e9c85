#pragma once

// How the editor zone is framed when the camera is centred on it: the zoom that fits the
// sheet in a phone layout or in a wide one (never zooming in, never below 0.15) and the
// point to centre on. Pure.

#include <QPointF>
#include <QSizeF>

namespace orv::ui {

struct InquadraturaEditor {
  static constexpr double kZoomMinimo = 0.15;

  // The sheet fitted in the viewport less 96 px each way; the current zoom unchanged when
  // nothing is left to fit in or to fit.
  static double scalaTelefono(QSizeF foglio, QSizeF vista, double zoomAttuale);
  // The sheet's width with both side panels fitted in the viewport's width less 128 px;
  // the height plays no part.
  static double scala(QSizeF foglio, QSizeF vista, double zoomAttuale);
  // The wide layout centres one unit right of the zone's centre.
  static QPointF centro(QPointF centroZona) { return centroZona + QPointF(1, 0); }
};

}  // namespace orv::ui
