#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_dentro_la_linea.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"

namespace orv::ui {

void DesignScreenDentroLaLinea::_cambiaLivello(const QString& layerId,
                                               const std::function<void(DesignLayer&)>& change) {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return;
  for (const DesignLayerPtr& layer : *layers) {
    if (layer->id != layerId) continue;
    change(*layer);
    s_._layerRasterDirtyIds.insert(layerId);
    DesignScreenRaster(s_)._invalidateLayerCache(layerId, true);
    DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
    DesignScreenDrafts(s_).scheduleDraftAutoSave();
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
    return;
  }
}

}  // namespace orv::ui
