#include "orv_canvas_ui/src/features/design/screen/design_screen_image_helpers.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_object_select.h"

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

void DesignScreenImageHelpers::_selectLayersMulti(const QSet<QString>& ids) {
  CanvasStateAccessors a(s_);
  s_._selectedLayerIds = ids;
  a._selectedImageId(std::nullopt);
  a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  std::optional<QRectF> bounds;
  const std::vector<DesignLayerPtr> layers = a._docLayers()->items();
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    const DesignLayer& layer = *layers[static_cast<std::size_t>(i)];
    if (!ids.contains(layer.id)) continue;
    a._docActiveLayerIdx(i);
    if (const std::optional<QRectF> own = DesignScreenObjectSelect::_computeBoundsForLayer(layer))
      bounds = bounds ? bounds->united(*own) : *own;
  }
  a._layerSelectionAngle(0);
  a._selectedLayerBounds(bounds);
}

}  // namespace orv::ui
