#pragma once

// RegistroProfondita: per cell of a view grid (at most 320 cells along the longer side), the
// depth of the nearest visible triangle over the cell's centre; used to keep a wrapped
// design off surfaces hidden behind others. Its work is bounded: a mesh whose triangles
// would visit more cells than its budget gets larger cells instead.

#include <QPointF>
#include <QSizeF>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/camera_maglia.h"

namespace orv {

class RegistroProfondita {
 public:
  static RegistroProfondita da(const ProiezioneMaglia& proiezione, QSizeF vista);
  // Nothing outside the grid or over a cell no triangle covers.
  std::optional<double> profonditaIn(QPointF punto) const;

  // The cells a registry visits at most: this many per cell of its grid, and this many per
  // triangle, whatever the triangles' sizes.
  static constexpr std::int64_t kLavoroPerCella = 64;
  static constexpr std::int64_t kLavoroPerTriangolo = 16;

  std::vector<float> celle;
  int colonne = 1;
  int righe = 1;
  double lato = 1;
  // The cells visited to fill it.
  std::int64_t lavoro = 0;
};

}  // namespace orv
