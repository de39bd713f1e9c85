#include "orv_canvas_ui/src/features/design/ai/corpo_col_tatuaggio.h"

#include "orv_design_core/src/model/corpo3d_regole_livello.h"

namespace orv::ui {
namespace {

bool haContenuto(const DesignLayer& layer) {
  return !layer.strokes.empty() || !layer.machineStrokes.empty() || !layer.texts.empty() ||
         !layer.images.empty();
}

}  // namespace

std::optional<CorpoColTatuaggio> corpoColTatuaggio(const std::vector<DesignLayerPtr>& layers) {
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const DesignLayerPtr& body = layers[i];
    if (!body || !body->visible) continue;
    ImageElementPtr view = immagineCorpo3d(*body);
    if (!view) continue;
    CorpoColTatuaggio found{std::move(view), {body}};
    for (std::size_t j = i + 1; j < layers.size(); ++j) {
      const DesignLayerPtr& layer = layers[j];
      if (layer && layer->visible && !layer->isReferenceLayer &&
          layer->layerKind != DesignLayerKind::corpo3d && haContenuto(*layer))
        found.livelli.push_back(layer);
    }
    if (found.livelli.size() < 2) return std::nullopt;
    return found;
  }
  return std::nullopt;
}

}  // namespace orv::ui
