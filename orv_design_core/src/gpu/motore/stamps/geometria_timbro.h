#pragma once

// The quad one stamp fills: centre after scatter, radius, rotation and the clamped pen
// values, from the stamp and the brush configuration.

#include <QPointF>
#include <QRectF>

#include "orv_design_core/src/gpu/motore/stamps/config_pennello.h"
#include "orv_design_core/src/gpu/motore/stamps/timbri_del_tratto.h"

namespace orv {

struct GeometriaTimbro {
  QPointF centro;
  double raggio = 0;
  double angolo = 0;
  double pressione = 0;
  double inclinazione = 0;
  double latoMinimo = 0;

  static GeometriaTimbro di(const Timbro& timbro, const ConfigPennello& config);
  // The axis-aligned square that holds the rotated stamp.
  QRectF riquadro() const;
};

// Left and top rounded down, right and bottom rounded up.
QRectF riquadroAPixelInteri(const QRectF& rettangolo);

}  // namespace orv
