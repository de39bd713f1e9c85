#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_document.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

namespace orv::ui {

bool DesignScreenMetalDocument::_metalDocumentMode() const {
  return metal::MetalCanvasController::nativoInterno() &&
         CanvasStateAccessors(s_)._metalCanvasOverlayVisible();
}

std::optional<InchiostroVivoAllineato> DesignScreenMetalDocument::_inchiostroVivoAllineato() const {
  if (!s_._fonteInchiostroVivo) return std::nullopt;
  const DesignLayerListPtr layers = s_._doc().activeSheetLayers();
  if (!layers) return std::nullopt;
  return s_._fonteInchiostroVivo->inchiostroVivoAllineato(layers->items());
}

}  // namespace orv::ui
