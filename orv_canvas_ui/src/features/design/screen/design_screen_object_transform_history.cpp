#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"

#include <QHash>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"

namespace orv::ui {
namespace {

// New stroke and image objects for the content of `from`, laid into `into`. The images keep
// their ids, so later steps that name an image still find it.
void restoreContent(DesignLayer& into, const DesignLayer& from) {
  const DesignLayerPtr copy = from.copyStructure();
  into.strokes = copy->strokes;
  into.machineStrokes = copy->machineStrokes;
  for (std::size_t i = 0; i < copy->images.size(); ++i) copy->images[i]->id = from.images[i]->id;
  into.images = copy->images;
}

using LayerCopies = QHash<QString, DesignLayerPtr>;

void restoreLayers(DesignScreenState& s, const LayerCopies& copies) {
  DesignScreenCommandHost(s).mutate([&] {
    for (const DesignLayerPtr& layer : *CanvasStateAccessors(s)._docLayers()) {
      if (const auto it = copies.find(layer->id); it != copies.end()) restoreContent(*layer, **it);
    }
    CanvasStateAccessors a(s);
    a._selectedImageId(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
    a._layerSelectionAngle(0);
  });
  for (const QString& id : copies.keys()) DesignScreenRaster(s)._invalidateLayerCache(id, true);
}

}  // namespace

void DesignScreenLayersMgmt::_commitObjectTransformHistory() {
  const LayerCopies before = s_._livelliPrimaDelGesto;
  s_._livelliPrimaDelGesto.clear();
  if (!s_._objectTransformChanged || before.isEmpty()) return;
  s_._objectTransformChanged = false;
  LayerCopies after;
  for (const DesignLayerPtr& layer : *CanvasStateAccessors(s_)._docLayers()) {
    if (before.contains(layer->id)) after.insert(layer->id, layer->copyStructure());
  }
  DesignScreenState* state = &s_;
  _commitHistory([state, before] { restoreLayers(*state, before); },
                 [state, after] { restoreLayers(*state, after); });
}

}  // namespace orv::ui
