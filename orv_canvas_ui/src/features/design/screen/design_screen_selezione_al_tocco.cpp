#include "orv_canvas_ui/src/features/design/screen/design_screen_selezione_al_tocco.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bacchetta_inchiostro.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/selection/immagine_della_selezione.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {

bool DesignScreenSelezioneAlTocco::_selezionaAlTocco(QPointF workspacePoint, bool lasciaSulVuoto) {
  const QPointF p = workspacePoint - DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
  DesignScreenSelezioneRettangolo rectangle(s_);
  if (rectangle._sulFoglioAttivo(p) && DesignScreenBacchettaInchiostro(s_)._bacchettaSulLivelloAlTocco(p))
    return true;
  rectangle._lasciaSelezioneRettangolo();
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr list = a._docLayers();
  if (!list) return false;
  const std::vector<DesignLayerPtr> layers = list->items();
  const auto indexOf = [&](const auto& holds) {
    const auto it = std::find_if(layers.begin(), layers.end(), holds);
    return static_cast<int>(it - layers.begin());
  };
  bool took = false;
  if (const ImageElementPtr image = hitTestImage(layers, p)) {
    // First, while the layer in use is still the one a pending contour piece lies on, so
    // that a tap on another image merges the piece there.
    DesignScreenImageHelpers(s_)._selectImageState(image->id);
    a._docActiveLayerIdx(indexOf([&](const DesignLayerPtr& l) {
      return std::find(l->images.begin(), l->images.end(), image) != l->images.end();
    }));
    a._selectedLayerBounds(std::nullopt);
    a._layerSelectionAngle(0);
    took = true;
  } else if (const std::optional<StrokeHit> hit = hitTestStroke(layers, p)) {
    a._docActiveLayerIdx(hit->layerIdx);
    a._selectedImageId(std::nullopt);
    a._layerSelectionAngle(0);
    a._selectedLayerBounds(DesignScreenObjectSelect(s_)._computeActiveLayerBounds());
    took = true;
  } else if (lasciaSulVuoto) {
    a._selectedImageId(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
    a._layerSelectionAngle(0);
  }
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return took;
}

ImageElementPtr DesignScreenSelezioneAlTocco::_immagineDellaSelezione() const {
  const DesignScreenImageHelpers images(s_);
  if (const std::optional<QString>& id = s_._doc().selectedImageId()) {
    if (ImageElementPtr image = images._findImageById(*id)) return image;
  }
  const CanvasStateAccessors a(s_);
  const DesignLayerListPtr list = a._docLayers();
  if (!s_._selezioneRett || !list || list->items().empty()) return nullptr;
  const std::vector<DesignLayerPtr> layers = list->items();
  const int active = a._docActiveLayerIdx();
  if (active < 0 || active >= int(layers.size())) return nullptr;
  const DesignLayer& layer = *layers[active];
  // No tapped image is kept apart from the selection, so none is preferred.
  const std::optional<QString> id = immagineDellaSelezioneALayer(*s_._selezioneRett, layer, std::nullopt);
  if (!id) return nullptr;
  const auto it = std::find_if(layer.images.begin(), layer.images.end(),
                               [&](const ImageElementPtr& image) { return image->id == *id; });
  return it == layer.images.end() ? nullptr : *it;
}

}  // namespace orv::ui
