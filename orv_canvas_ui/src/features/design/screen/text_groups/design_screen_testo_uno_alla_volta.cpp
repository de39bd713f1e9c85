#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_uno_alla_volta.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_structural_commit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"

namespace orv::ui {

void DesignScreenTestoUnoAllaVolta::_concludiTestoSelezionato() {
  if (!s_._testoInModifica) return;
  DesignScreenUtils(s_)._chiudiModificaTestoInCanvas();
  DesignScreenImageHelpers(s_)._clearSelectBodyPending();
  s_._tapPointer.reset();
  s_._textTapDownScene.reset();
  s_._tapTarget.reset();
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenTestoUnoAllaVolta::_eliminaTestoSelezionato() {
  const TextElementPtr text = s_._testoInModifica;
  if (!text) return;
  DesignScreenUtils utils(s_);
  DesignScreenImageHelpers images(s_);
  if (s_._testoNuovo) {
    // Emptied, the commit drops it (and its new layer) without an entry.
    utils._chiudiEditorTestoInCanvas();
    text->text.clear();
    utils._commitUnifiedTextEdit();
    images._clearSelectBodyPending();
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
    return;
  }
  utils._chiudiModificaTestoInCanvas();
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  DesignLayerPtr layer;
  for (const DesignLayerPtr& candidate : layers ? layers->items() : std::vector<DesignLayerPtr>{}) {
    const auto& texts = candidate->texts;
    if (std::any_of(texts.begin(), texts.end(), [&](const TextElementPtr& t) { return t->id == text->id; })) {
      layer = candidate;
      break;
    }
  }
  if (!layer) {
    images._clearSelectBodyPending();
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
    return;
  }
  DesignScreenStructuralCommit structural(s_);
  const LayerListSide before = layerListSideOf(s_);
  const std::vector<DesignLayerPtr> snapBefore = structural._structSnapshot(layers->items());
  utils._ridisegnaAlConfineTesto([&] {
    std::erase_if(layer->texts, [&](const TextElementPtr& t) { return t->id == text->id; });
    const auto& items = layers->items();
    const auto at = std::find(items.begin(), items.end(), layer);
    int active = a._docActiveLayerIdx();
    if (at != items.end() && layer->layerKind == DesignLayerKind::text &&
        !DesignScreenLayersTyped::_layerHasAnyContent(*layer) && layers->length() > 1) {
      const int index = static_cast<int>(at - items.begin());
      layers->removeAt(static_cast<std::size_t>(index));
      if (index < active) --active;
    }
    const int count = static_cast<int>(layers->length());
    a._docActiveLayerIdx(count <= 1 ? 0 : std::clamp(active, 0, count - 1));
  });
  commitLayerListChange(s_, before, snapBefore, [](DesignScreenState& state, const LayerListSide& side) {
    DesignScreenUtils(state)._ridisegnaAlConfineTesto([&] { restoreLayerListSide(state, side); });
  });
  DesignScreenRaster(s_)._flushLayerRasterCacheForLiveEdit(layer->id);
  images._clearSelectBodyPending();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
