#include "orv_canvas_ui/src/features/design/screen/design_screen_selezione_rettangolo.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_object_select.h"

namespace orv::ui {

void DesignScreenSelezioneRettangolo::_iniziaRettangolo(const PointerEvent& event, QPointF sheetPoint) {
  DesignScreenImageHelpers helpers(s_);
  helpers._clearSelectBodyPending();
  helpers._clearRasterTapTracking();
  s_._marqueePointer = event.pointer;
  s_._marqueeStart = sheetPoint;
  s_._marqueeCurrent = sheetPoint;
  CanvasStateAccessors(s_)._selectedImageId(std::nullopt);
}

bool DesignScreenSelezioneRettangolo::_sulFoglioAttivo(QPointF sheetPoint) const {
  const CanvasStateAccessors a(s_);
  const DesignCanvasSheetPtr sheet = a._activeCanvasSheet();
  if (!s_._activeCanvasSize || (sheet && sheet->freeCanvas)) return false;
  const QSizeF size = *s_._activeCanvasSize;
  return sheetPoint.x() >= 0 && sheetPoint.y() >= 0 && sheetPoint.x() < size.width() &&
         sheetPoint.y() < size.height();
}

void DesignScreenSelezioneRettangolo::_selezionaColRettangolo(const std::optional<QRectF>& rect,
                                                              bool sulFoglio) {
  CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  std::optional<SelezioneRettangolo> pick;
  if (layer && layer->visible && rect) pick = sceltaNelRettangolo(*layer, *rect);
  const bool wholeLayer = sulFoglio && pick && !pick->vuota();
  if (wholeLayer) pick = tuttoIlLayer(*layer);
  s_._selectedLayerIds.clear();
  a._layerSelectionAngle(0);
  if (!pick || pick->vuota()) {
    a._selectedLayerBounds(std::nullopt);
  } else {
    _prendiSelezione(*pick, *layer, wholeLayer);
  }
  a._selectedImageId(std::nullopt);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSelezioneRettangolo::_prendiSelezione(const SelezioneRettangolo& pick,
                                                       const DesignLayer& layer, bool wholeLayer) {
  CanvasStateAccessors a(s_);
  a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  DesignScreenObjectSelect object(s_);
  if (wholeLayer) {
    a._selectedLayerBounds(object._computeActiveLayerBounds());
    return;
  }
  DesignLayer taken;
  taken.strokes = pick.tratti;
  taken.machineStrokes = pick.trattiMacchina;
  for (const ImageElementPtr& image : layer.images) {
    if (std::find(pick.immagini.begin(), pick.immagini.end(), image->id) != pick.immagini.end())
      taken.images.push_back(image);
  }
  a._selectedLayerBounds(DesignScreenObjectSelect::_computeBoundsForLayer(taken));
}

}  // namespace orv::ui
