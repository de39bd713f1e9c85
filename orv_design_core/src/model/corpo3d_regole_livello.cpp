#include "orv_design_core/src/model/corpo3d_regole_livello.h"

namespace orv {

bool spostamentoConCorpo3d(const DesignLayerList& layers, int from, int to) {
  if (from < 0 || from >= static_cast<int>(layers.length())) return true;
  if (layers[static_cast<std::size_t>(from)]->layerKind == DesignLayerKind::corpo3d) return to == 0;
  if (to > 0) return true;
  return layers.isEmpty() || layers[0]->layerKind != DesignLayerKind::corpo3d;
}

}  // namespace orv
