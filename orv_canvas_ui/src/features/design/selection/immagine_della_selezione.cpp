#include "orv_canvas_ui/src/features/design/selection/immagine_della_selezione.h"

#include <algorithm>
#include <vector>

namespace orv::ui {

std::optional<QString> immagineDellaSelezioneALayer(const SelezioneRettangolo& selezione,
                                                    const DesignLayer& layer,
                                                    const std::optional<QString>& preferita) {
  if (selezione.layerId != layer.id) return std::nullopt;
  std::vector<QString> prese;
  for (const ImageElementPtr& image : layer.images) {
    if (std::find(selezione.immagini.begin(), selezione.immagini.end(), image->id) !=
        selezione.immagini.end())
      prese.push_back(image->id);
  }
  if (prese.size() == 1 && selezione.immagini.size() == 1) return prese.front();
  if (preferita && std::find(prese.begin(), prese.end(), *preferita) != prese.end()) return preferita;
  return std::nullopt;
}

}  // namespace orv::ui
