// Images placed on a sheet: the layer they go onto, their first size and place, and their
// history step.

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {
namespace {

using Section = WorkspaceMegaSection;

// Below this width a sheet has no usable paint size yet.
constexpr double kMinPaintWidth = 8;

}  // namespace

void DesignScreenLayersTyped::_addDraftLayerWithImage(const QImage& image, const ImagePlacement& placement) {
  DesignScreenBridgeZones zones(s_);
  if (CanvasStateAccessors(s_)._activeSheetIsFreeCanvas()) zones._focusMotherZoneSheet(Section::editor);
  const ImagePlacement onSheet{.name = placement.name,
                               .url = placement.url,
                               .blendMode = placement.blendMode,
                               .layerOpacity = placement.layerOpacity};
  if (DesignScreenFloatingSheets(s_)._activeSheetIsFloating()) {
    _addImageToActiveFloatingSheet(image, onSheet);
  } else {
    _addImageToMotherZoneLayer(image, onSheet);
  }
}

void DesignScreenLayersTyped::_addImageToMotherZoneLayer(const QImage& image,
                                                         const ImagePlacement& placement) {
  const Section section = s_._workspaceSection();
  DesignScreenBridgeZones(s_)._focusMotherZoneSheet(section);
  placeImage(image, placement, QPointF(50, 50));
  if (section != Section::stencil) return;
  DesignScreenState* state = &s_;
  dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken()] {
    if (alive.isAlive() && state->_mounted())
      DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  });
}

void DesignScreenLayersTyped::_addImageToActiveFloatingSheet(const QImage& image,
                                                             const ImagePlacement& placement) {
  placeImage(image,
             ImagePlacement{.name = placement.name,
                            .url = placement.url,
                            .blendMode = placement.blendMode,
                            .layerOpacity = placement.layerOpacity},
             QPointF(20, 20), /*syncTier=*/true);
}

void DesignScreenLayersTyped::placeImage(const QImage& image, const ImagePlacement& placement,
                                         QPointF fallbackPosition, bool syncTier) {
  const QSizeF paint = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(s_._doc().activeSheetIndex());
  const bool sized = paint.width() >= kMinPaintWidth;
  const QSizeF pixels(image.width(), image.height());
  const QSizeF size =
      placement.explicitSize.value_or(sized ? fitImageSizeOnCanvas(pixels, paint) : pixels * 0.35);
  const QPointF position =
      placement.explicitPosition.value_or(sized ? centerImageOnCanvas(paint, size) : fallbackPosition);
  DesignScreenLayersMgmt mgmt(s_);
  // Even an empty draft that would take the image counts: the cap is about the sheet.
  if (!mgmt._ensureRoomForOneMoreLayer()) return;
  auto element = std::make_shared<ImageElement>();
  element->position = position;
  element->size = size;
  element->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  element->url = placement.url;
  element->role = ImageElementRole::content;
  element->opacity = 1.0;
  element->artoStesoCm = placement.artoStesoCm;
  element->artoCono = placement.artoCono;
  element->rotation = placement.rotation;
  element->flipX = placement.flipX;
  element->flipY = placement.flipY;
  DesignScreenComponi(s_)._applyAiOriginTo(*element);
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  ImageTarget target;
  DesignScreenCommandHost(s_).mutate([&] {
    target = _resolveImageTargetLayer(placement.blendMode, placement.name, placement.layerOpacity);
    target.layer->images.push_back(element);
    const auto at = std::find(layers->begin(), layers->end(), target.layer);
    a._docActiveLayerIdx(static_cast<int>(at - layers->begin()));
    if (syncTier) _syncImageGenTierToActiveLayer();
  });
  mgmt._commitImageAddHistory(element, target.layer, target.created, layers);
  DesignScreenRaster(s_)._invalidateImageOnlyLayer(target.layer->id);
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenLayersTyped::_importExtractedTattooMm(const QImage& image, std::optional<QString> name,
                                                       double widthMm, double heightMm, bool artoSteso,
                                                       std::optional<ArtoConoCm> artoCono) {
  if (ProviderContainer* container = s_._container()) {
    container->notifier(workspaceSectionProvider)->select(Section::editor);
  }
  DesignScreenBridgeZones(s_)._focusMotherZoneSheet(Section::editor);
  const DesignScreenFloatingSheets sheets(s_);
  const QSizeF paint = sheets._sheetContentPaintSize(s_._doc().activeSheetIndex());
  const double activeMm = sheets._activeDocWidthMm();
  const double docMm = activeMm > 10 ? activeMm : 210;
  const bool measured = widthMm > 0 && heightMm > 0;
  ImagePlacement placement{.name = std::move(name)};
  if (paint.width() >= kMinPaintWidth && measured) {
    const double scale = paint.width() / docMm;
    placement.explicitSize = QSizeF(widthMm * scale, heightMm * scale);
  }
  if (artoSteso && measured) placement.artoStesoCm = QSizeF(widthMm / 10, heightMm / 10);
  if (artoSteso && artoCono && artoCono->valido()) placement.artoCono = artoCono;
  _addImageToMotherZoneLayer(image, placement);
}

}  // namespace orv::ui
