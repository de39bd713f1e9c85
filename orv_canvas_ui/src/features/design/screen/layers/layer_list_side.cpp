#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"

namespace orv::ui {

DesignLayerPtr copiaPerLaStoria(const DesignLayer& layer) {
  DesignLayerPtr out = layer.copyStructure();
  for (std::size_t i = 0; i < out->texts.size() && i < layer.texts.size(); ++i)
    out->texts[i] = layer.texts[i]->copia(layer.texts[i]->id);
  for (std::size_t i = 0; i < out->images.size() && i < layer.images.size(); ++i)
    out->images[i]->id = layer.images[i]->id;
  return out;
}

LayerListSide layerListSideOf(DesignScreenState& s) {
  const CanvasStateAccessors a(s);
  LayerListSide side;
  for (const DesignLayerPtr& layer : *a._docLayers()) side.layers.push_back(copiaPerLaStoria(*layer));
  side.active = a._docActiveLayerIdx();
  side.selected = a._selectedImageId();
  return side;
}

void restoreLayerListSide(DesignScreenState& s, const LayerListSide& side) {
  DesignScreenCommandHost(s).mutate([&] {
    CanvasStateAccessors a(s);
    std::vector<DesignLayerPtr> fresh;
    for (const DesignLayerPtr& layer : side.layers) fresh.push_back(copiaPerLaStoria(*layer));
    const DesignLayerListPtr live = a._docLayers();
    live->clear();
    live->addAll(fresh);
    a._docActiveLayerIdx(side.active);
    a._selectedImageId(side.selected);
  });
  DesignScreenRaster(s)._invalidateAllLayerCaches();
}

void commitLayerListChange(DesignScreenState& s, const LayerListSide& before,
                           const std::vector<DesignLayerPtr>& snapBefore,
                           std::function<void(DesignScreenState&, const LayerListSide&)> restore) {
  if (!restore) restore = restoreLayerListSide;
  const LayerListSide after = layerListSideOf(s);
  DesignScreenState* state = &s;
  auto undo = [state, before, restore] { restore(*state, before); };
  auto redo = [state, after, restore] { restore(*state, after); };
  DesignScreenStructuralCommit structural(s);
  CanvasCommandPtr command = structural._structuralCommandFor(
      structural._structSnapshot(CanvasStateAccessors(s)._docLayers()->items()), snapBefore, before.active,
      after.active, before.selected, after.selected);
  if (command) {
    DesignScreenTypedHistory(s)._commitTyped(std::move(command), std::move(redo), std::move(undo));
  } else {
    DesignScreenLayersMgmt(s)._commitHistory(std::move(undo), std::move(redo));
  }
}

}  // namespace orv::ui
