#include "orv_canvas_ui/src/features/design/screen/design_screen_image_helpers.h"

#include <algorithm>

namespace orv::ui {

std::optional<ImageOwner> DesignScreenImageHelpers::_findImageOwner(const QString& imageId) const {
  const auto sheets = s_._doc().sheets();
  for (int i = 0; i < static_cast<int>(sheets->length()); ++i) {
    const DesignLayerListPtr layers = s_._doc().layersOf((*sheets)[static_cast<size_t>(i)]);
    if (!layers) continue;
    for (const DesignLayerPtr& layer : *layers) {
      const bool holds = std::any_of(layer->images.begin(), layer->images.end(),
                                     [&](const ImageElementPtr& e) { return e && e->id == imageId; });
      if (holds) return ImageOwner{layer, i};
    }
  }
  return std::nullopt;
}

}  // namespace orv::ui
