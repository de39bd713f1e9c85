#include "orv_design_core/src/model/corpo3d_regole_livello.h"

#include <algorithm>

namespace orv {

bool spostamentoConCorpo3d(const DesignLayerList& layers, int from, int to) {
  if (from < 0 || from >= static_cast<int>(layers.length())) return true;
  if (layers[static_cast<std::size_t>(from)]->layerKind == DesignLayerKind::corpo3d) return to == 0;
  if (to > 0) return true;
  return layers.isEmpty() || layers[0]->layerKind != DesignLayerKind::corpo3d;
}

ImageElementPtr immagineCorpo3d(const DesignLayer& layer) {
  if (layer.layerKind != DesignLayerKind::corpo3d) return nullptr;
  const auto found = std::find_if(layer.images.begin(), layer.images.end(),
                                  [](const ImageElementPtr& image) { return image && image->corpo3d; });
  return found == layer.images.end() ? nullptr : *found;
}

void faiLivelloCorpo3d(DesignLayer& layer) {
  layer.layerKind = DesignLayerKind::corpo3d;
  layer.isReferenceLayer = true;
}

}  // namespace orv
