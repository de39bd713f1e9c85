#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"

#include <algorithm>
#include <set>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/immagine_toccata.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_bacchetta_inchiostro.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/selection/canvas_selection_invariants.h"
#include "orv_canvas_ui/src/features/design/selection/immagine_della_selezione.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_azioni.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {
namespace {

// The sheet becomes the one in use; true when it was another.
bool activateSheet(DesignScreenState& s, int sheet) {
  if (sheet == s._doc().activeSheetIndex()) return false;
  DesignScreenBridgeZones(s)._activateSheet(sheet);
  return true;
}

}  // namespace

bool DesignScreenSelezioneAlTocco::_selezionaAlTocco(QPointF workspacePoint, bool lasciaSulVuoto) {
  if (s_._fotoProSession.aperta) return false;
  DesignScreenImageHelpers images(s_);
  const DesignScreenFloatingSheets sheets(s_);
  DesignDocumentModel& doc = s_._doc();
  const std::optional<int> sheet = images._sheetIdxUnderCraft(workspacePoint);
  const std::optional<QRectF> sheetRect = sheet ? sheets._sheetCraftRectToccabile(*sheet) : std::nullopt;
  if (selectionScopeForPoint(sheetRect, workspacePoint) == CanvasSelectionScope::anyLayer) {
    if (const std::optional<ImageHit> hit = images._hitTestAnySheetImageAtCraft(workspacePoint)) {
      DesignScreenSelezioneRettangolo(s_)._lasciaSelezioneRettangolo();
      const bool changed = activateSheet(s_, hit->sheet);
      images._selectImageState(hit->image->id);
      if (changed) DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
      DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
      return true;
    }
    for (int i = 0; i < static_cast<int>(doc.sheets()->length()); ++i) {
      if (!(*doc.sheets())[static_cast<std::size_t>(i)]->freeCanvas) continue;
      const DesignLayerListPtr layers = doc.layersForSheet(i);
      const QPointF local = workspacePoint - sheets._sheetCraftOrigin(i);
      for (int l = layers ? static_cast<int>(layers->length()) - 1 : -1; l >= 0; --l) {
        const DesignLayer& layer = *(*layers)[static_cast<std::size_t>(l)];
        if (!layer.visible) continue;
        if (const DrawStrokePtr stroke = trattoToccato(layer, local))
          return _prendiAlTocco(i, l, soloIlTratto(layer, stroke));
      }
      break;
    }
    return false;
  }
  const QPointF local = workspacePoint - sheets._sheetCraftOrigin(*sheet);
  const bool active = *sheet == doc.activeSheetIndex();
  const DesignLayerListPtr list = doc.layersForSheet(*sheet);
  if (!list) return false;
  const std::vector<DesignLayerPtr> layers = list->items();
  const int index = active ? CanvasStateAccessors(s_)._docActiveLayerIdx()
                           : (*doc.sheets())[static_cast<std::size_t>(*sheet)]->activeLayerIndex;
  if (active && DesignScreenBacchettaInchiostro(s_)._bacchettaSulLivelloAlTocco(local)) return true;
  if (lasciaSulVuoto && !toccaIlLayerAttivo(layers, index, local)) return false;
  const std::optional<int> taken = layerDaPrendereAlTocco(layers, index);
  if (!taken) return false;
  const DesignLayer& layer = *layers[static_cast<std::size_t>(*taken)];
  const SelezioneRettangolo record = tuttoIlLayer(layer);
  const ImageElementPtr image = hitTestImage(layers, local, std::set<QString>{layer.id});
  // Kept once the record is the selection, since taking or dropping a selection forgets
  // it; the workspace then learns which image the selection stands for.
  const bool took = _prendiAlTocco(*sheet, *taken, record);
  if (image && s_._selezioneRett) {
    editorSideRecord<ImmagineToccata>(s_)->_immagineToccata = ImmagineToccata::Tocco{image->id, record};
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  }
  return took;
}

bool DesignScreenSelezioneAlTocco::_prendiAlTocco(int sheetIndex, int layerIndex,
                                                  const SelezioneRettangolo& record) {
  DesignScreenSelezioneRettangolo rectangle(s_);
  rectangle._lasciaSelezioneRettangolo();
  const bool changed = activateSheet(s_, sheetIndex);
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  if (!layers || layerIndex < 0 || layerIndex >= static_cast<int>(layers->length())) return false;
  a._docActiveLayerIdx(layerIndex);
  s_._selectedLayerIds.clear();
  a._layerSelectionAngle(0);
  if (record.vuota()) {
    a._selectedLayerBounds(std::nullopt);
  } else {
    rectangle._prendiSelezione(record, *(*layers)[static_cast<std::size_t>(layerIndex)]);
  }
  DesignScreenImageHelpers(s_)._selectImageState(std::nullopt);
  if (changed) DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return a._selectedLayerBounds().has_value();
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
  std::optional<QString> preferred;
  const std::optional<ImmagineToccata::Tocco>& tapped =
      editorSideRecord<ImmagineToccata>(s_)->_immagineToccata;
  if (tapped && stessaSelezione(tapped->selezione, *s_._selezioneRett)) preferred = tapped->imageId;
  const std::optional<QString> id = immagineDellaSelezioneALayer(*s_._selezioneRett, layer, preferred);
  if (!id) return nullptr;
  const auto it = std::find_if(layer.images.begin(), layer.images.end(),
                               [&](const ImageElementPtr& image) { return image->id == *id; });
  return it == layer.images.end() ? nullptr : *it;
}

bool DesignScreenSelezioneAlTocco::_fuoriDaiFogliCraft(QPointF workspacePoint) const {
  return !DesignScreenImageHelpers(s_)._sheetIdxUnderCraft(workspacePoint);
}

void DesignScreenSelezioneAlTocco::_duplicaSelezioneRett() {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!s_._selezioneRett || !layer || layer->id != s_._selezioneRett->layerId) return;
  const AppuntiRettangolo copy = copiaSelezione(*s_._selezioneRett, *layer);
  DesignScreenSelezioneRettangolo rectangle(s_);
  rectangle._lasciaSelezioneRettangolo();
  rectangle._incollaComePasso(copy, layer);
}

}  // namespace orv::ui
