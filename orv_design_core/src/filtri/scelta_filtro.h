#pragma once

// One run of a layer filter: the filter and its parameters as the filters read them.

#include "orv_design_core/src/filtri/filtro_livello.h"

namespace orv {

struct SceltaFiltro {
  FiltroLivello filtro = FiltroLivello::puntini;
  // Image pixels: dot cell size, blur radius or streak length.
  double dimensione = 0;
  // Degrees: dot grid angle and streak direction.
  double angolo = 0;
  // 0..1: grain strength.
  double quantita = 0;

  friend bool operator==(const SceltaFiltro&, const SceltaFiltro&) = default;
};

}  // namespace orv
