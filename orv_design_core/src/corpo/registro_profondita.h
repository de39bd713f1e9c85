#pragma once

// RegistroProfondita: per cell of a view grid (at most 320 cells along the longer side), the
// depth of the nearest visible triangle over the cell's centre; used to keep a wrapped
// design off surfaces hidden behind others.

#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/camera_maglia.h"

namespace orv {

class RegistroProfondita {
 public:
  static RegistroProfondita da(const ProiezioneMaglia& proiezione, QSizeF vista);
  // Nothing outside the grid or over a cell no triangle covers.
  std::optional<double> profonditaIn(QPointF punto) const;

  std::vector<float> celle;
  int colonne = 1;
  int righe = 1;
  double lato = 1;
};

}  // namespace orv
