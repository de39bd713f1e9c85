#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contour_cut.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_zona_selezione.h"
#include "platform/src/async.h"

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

ImageElementPtr DesignScreenImageHelpers::_findImageById(const QString& imageId) const {
  const std::optional<ImageOwner> owner = _findImageOwner(imageId);
  if (!owner) return nullptr;
  for (const ImageElementPtr& image : owner->layer->images) {
    if (image && image->id == imageId) return image;
  }
  return nullptr;
}

ImageElementPtr DesignScreenImageHelpers::_selectedImage() const {
  const std::optional<QString>& id = CanvasStateAccessors(s_)._selectedImageId();
  return id ? _findImageById(*id) : nullptr;
}

bool DesignScreenImageHelpers::_layerContainsSelected(const DesignLayer& layer) const {
  const std::optional<QString>& id = CanvasStateAccessors(s_)._selectedImageId();
  return id && std::any_of(layer.images.begin(), layer.images.end(),
                           [&](const ImageElementPtr& image) { return image && image->id == *id; });
}

void DesignScreenImageHelpers::_clearSelectBodyPending() {
  s_._pendingImagePressPointer.reset();
  s_._pendingImagePressPoint.reset();
}

void DesignScreenImageHelpers::_clearPendingLayerBody() {
  s_._pendingLayerPressPointer.reset();
  s_._pendingLayerPressPoint.reset();
  s_._pendingLayerPressBounds.reset();
}

void DesignScreenImageHelpers::_clearRasterTapTracking() {
  s_._rasterTapPointer.reset();
  s_._rasterTapPoint.reset();
  s_._rasterTapImageId.reset();
}

void DesignScreenImageHelpers::_selectImageState(const std::optional<QString>& id) {
  if (s_._contourPieceId && id != s_._contourPieceId)
    DesignScreenContourCut(s_)._releaseContourExtractedPiece();
  CanvasStateAccessors a(s_);
  DesignScreenCommandHost(s_).mutate([&] {
    a._selectedImageId(id);
    if (!id) return;
    leaveLayerTransform();
    s_._selectedLayerIds.clear();
    const std::vector<DesignLayerPtr> layers = a._docLayers()->items();
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
      const auto& images = layers[static_cast<std::size_t>(i)]->images;
      if (std::any_of(images.begin(), images.end(),
                      [&](const ImageElementPtr& e) { return e && e->id == *id; })) {
        a._docActiveLayerIdx(i);
        break;
      }
    }
  });
  _clearSelectBodyPending();
}

void DesignScreenImageHelpers::_enterObjectSelectMode() {
  if (DesignScreenSelectionHud(s_)._buildClosedContourPathScene() && s_._contourClosed) {
    startUnawaited(u"ZR Design: ", DesignScreenContourCut(s_)._extractContourToMovableImage());
    return;
  }
  CanvasStateAccessors a(s_);
  if (a._metalCanvasInputActive()) {
    startUnawaited(u"ZR Design: ", DesignScreenMetalPointer::_suspendMetalLiveStroke(s_));
  }
  a._tool(DrawTool::select);
  a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  _clearContour();
  a._selectedImageId(std::nullopt);
  s_._selectedLayerIds.clear();
  a._selectionRasterMode(SelectionRasterMode::none);
  leaveLayerTransform();
  s_._layerGestureLastBounds.reset();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenImageHelpers::leaveLayerTransform() {
  CanvasStateAccessors a(s_);
  s_._selectUniform = true;
  s_._imageWarpQuad.reset();
  s_._imageWarpImageId.reset();
  a._selectedLayerBounds(std::nullopt);
  a._layerSelectionAngle(0);
  s_._layerDragHandle.reset();
}

void DesignScreenImageHelpers::_clearContour() {
  s_._contourPoints.clear();
  s_._contourClosed = false;
  s_._contourDrawing = false;
  s_._contourPointer.reset();
  s_._contourLeftStart = false;
  s_._contourLastMoveUs.reset();
  s_._contourTapPointer.reset();
  s_._contourTapDown.reset();
  s_._contourTapScene.reset();
  if (s_._hasContourBlinkCtrl()) {
    s_._contourBlinkCtrl().stop();
    s_._contourBlinkCtrl().reset();
  }
}

void DesignScreenImageHelpers::_clearMarquee() {
  s_._marqueePointer.reset();
  s_._marqueeStart.reset();
  s_._marqueeCurrent.reset();
  s_._marqueeTap.reset();
}

std::optional<QRectF> DesignScreenImageHelpers::_marqueeRectNormalized() const {
  if (!s_._marqueeStart || !s_._marqueeCurrent) return std::nullopt;
  return QRectF(*s_._marqueeStart, *s_._marqueeCurrent).normalized();
}

void DesignScreenImageHelpers::_finishMarqueeSelection(QPointF) {
  const std::optional<QRectF> rect = _marqueeRectNormalized();
  const std::optional<QPointF> start = s_._marqueeStart;
  const std::optional<QPointF> tap = s_._marqueeTap;
  _clearMarquee();
  if (!rect) return;
  DesignScreenSelezioneRettangolo selection(s_);
  if (rect->width() < 4 && rect->height() < 4) {
    DesignScreenZonaSelezione(s_)._zonaToccoAVuoto();
    selection._selezionaColRettangolo(std::nullopt);
    if (tap) DesignScreenSelezioneAlTocco(s_)._selezionaAlTocco(*tap, true);
    return;
  }
  DesignScreenZonaSelezione(s_)._zonaDaRettangolo(*rect);
  selection._selezionaColRettangolo(*rect, selection._sulFoglioAttivo(*start));
}

}  // namespace orv::ui
