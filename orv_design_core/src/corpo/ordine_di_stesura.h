#pragma once

// OrdineDiStesura: what the limb flattening takes: the limb's mesh arrays, its axis and
// rings, the scale in centimetres per mesh unit and the heights of its lowest and highest
// ring.

#include <vector>

#include "orv_design_core/src/corpo/analisi_arto.h"
#include "orv_design_core/src/corpo/stencil_mesh_data.h"

namespace orv {

struct OrdineDiStesura {
  StencilMeshData maglia;
  AsseArto asse;
  // In increasing height.
  std::vector<AnelloArto> anelli;
  double cmPerUnita = 0;
  double altezzaDa = 0;
  double altezzaA = 0;
};

}  // namespace orv
