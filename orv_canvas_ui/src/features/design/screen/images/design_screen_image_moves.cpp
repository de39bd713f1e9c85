#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_moves.h"

#include <QTransform>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/screen_layer_lookups.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_design_core/src/canvas/geometry/ancora_fuori.h"

namespace orv::ui {
namespace {

double area(const QRectF& r) {
  return r.width() * r.height();
}

}  // namespace

QRectF imageSceneBounds(const ImageElement& image) {
  const QRectF r = image.rect();
  if (!(r.width() > 0) || !(r.height() > 0)) return r;
  QTransform turn;
  turn.translate(r.center().x(), r.center().y());
  turn.rotateRadians(image.rotation);
  turn.translate(-r.center().x(), -r.center().y());
  return turn.mapRect(r);
}

std::optional<std::pair<int, DesignLayerPtr>> DesignScreenImageMoves::_findImageOwner(
    const QString& imageId) const {
  const auto& sheets = s_._doc().sheets();
  for (std::size_t i = 0; i < sheets->length(); ++i) {
    for (const DesignLayerPtr& layer : (*sheets)[i]->layers->items()) {
      for (const ImageElementPtr& image : layer->images) {
        if (image->id == imageId) return std::pair{static_cast<int>(i), layer};
      }
    }
  }
  return std::nullopt;
}

ImageElementPtr DesignScreenImageMoves::_selectedImage() const {
  const std::optional<QString>& id = CanvasStateAccessors(s_)._selectedImageId();
  if (!id) return nullptr;
  const auto owner = _findImageOwner(*id);
  if (!owner) return nullptr;
  for (const ImageElementPtr& image : owner->second->images) {
    if (image->id == *id) return image;
  }
  return nullptr;
}

QRectF DesignScreenImageMoves::_imageCraftBounds(const ImageElement& image) const {
  const auto owner = _findImageOwner(image.id);
  const int sheet = owner ? owner->first : s_._doc().activeSheetIndex();
  return imageSceneBounds(image).translated(DesignScreenFloatingSheets(s_)._sheetCraftOrigin(sheet));
}

bool DesignScreenImageMoves::_tryAdoptSelectedImageAcrossSheetsOnDrop() {
  const ImageElementPtr image = _selectedImage();
  if (!image) return false;
  const int a = _findImageOwner(image->id)->first;
  const DesignScreenFloatingSheets geometry(s_);
  const DesignScreenFogliPassivi passive(s_);
  const auto& sheets = s_._doc().sheets();
  const DesignCanvasSheet& from = *(*sheets)[static_cast<std::size_t>(a)];
  const QRectF r = imageSceneBounds(*image).translated(geometry._sheetCraftOrigin(a));
  std::optional<int> q = geometry._floatingSheetIndexAtCraftPoint(r.center());
  if (!q) {
    const auto zone = DesignScreenFloatingSheets(s_)._motherZoneAtCraftPoint(r.center());
    const auto& map = s_._doc().motherZoneSheetIndices;
    if (zone && map.contains(*zone)) q = map.at(*zone);
  }
  if (!q) {
    if (from.freeCanvas) return false;
    if (!from.sceneOrigin &&
        quotaFuoriDalFoglio(r, passive._rettangoloDelFoglio(a)) < kImageLeavesSheetOutside) {
      return false;
    }
    _releaseImageToFreeWorkspace(image, a);
    return true;
  }
  const bool inList = *q >= 0 && *q < static_cast<int>(sheets->length());
  if (from.freeCanvas && inList) {
    const DesignCanvasSheet& target = *(*sheets)[static_cast<std::size_t>(*q)];
    if (!target.sceneOrigin && !target.freeCanvas &&
        quotaFuoriDalFoglio(r, passive._rettangoloDelFoglio(*q)) > kImageJoinsEditorOutside) {
      return false;
    }
  }
  if (*q == a || !inList || geometry._stencilMotherSheetIdx() == q) return false;
  _adoptSelectedImageIntoSheet(image, a, *q);
  return true;
}

std::vector<QString> DesignScreenImageMoves::takeOut(const QString& imageId, bool dropEmpty) {
  std::vector<QString> left;
  CanvasStateAccessors a(s_);
  const auto& sheets = s_._doc().sheets();
  for (std::size_t i = 0; i < sheets->length(); ++i) {
    const DesignCanvasSheetPtr& sheet = (*sheets)[i];
    const DesignLayerListPtr layers = a._sheetLayers(static_cast<int>(i));
    if (!layers) continue;
    for (const DesignLayerPtr& layer : std::vector<DesignLayerPtr>(layers->items())) {
      auto& images = layer->images;
      const auto gone = std::remove_if(images.begin(), images.end(),
                                       [&imageId](const ImageElementPtr& img) { return img->id == imageId; });
      if (gone == images.end()) continue;
      images.erase(gone, images.end());
      left.push_back(layer->id);
      if (dropEmpty && !sheet->freeCanvas && !DesignScreenLayersTyped::_layerHasAnyContent(*layer) &&
          layers->length() >= 2) {
        layers->remove(layer);
      }
    }
    if (layers->isEmpty()) layers->add(draftLayer(QStringLiteral("Layer 1")));
    sheet->activeLayerIndex = std::clamp(sheet->activeLayerIndex, 0, std::max(int(layers->length()) - 1, 0));
  }
  return left;
}

void DesignScreenImageMoves::finish(const std::vector<QString>& layerIds) {
  DesignScreenRaster raster(s_);
  for (const QString& id : layerIds) raster._invalidateLayerCache(id);
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
  // The image's sheet is the active one now; the engine still holds the sheet it left.
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenImageMoves::_adoptSelectedImageIntoSheet(const ImageElementPtr& image, int from, int to) {
  const DesignScreenFloatingSheets geometry(s_);
  const QPointF position =
      image->position + geometry._sheetCraftOrigin(from) - geometry._sheetCraftOrigin(to);
  std::vector<QString> left = takeOut(image->id, true);
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._sheetLayers(to);
  if (!layers) return;
  DesignLayerPtr layer = draftLayer(DesignScreenLayersTyped::_nomeLibero(
      *layers, QStringLiteral("Layer"), static_cast<int>(layers->length()) + 1));
  const ImageElementPtr copy = image->copia(position);
  layer->images.push_back(copy);
  layers->add(layer);
  const int index = static_cast<int>(layers->length()) - 1;
  a._setSheetActiveLayerIndex((*a._canvasSheets())[static_cast<std::size_t>(to)], index);
  a._activeCanvasSheetIdx(to);
  a._docActiveLayerIdx(index);
  a._selectedImageId(copy->id);
  left.push_back(layer->id);
  finish(left);
}

void DesignScreenImageMoves::_releaseImageToFreeWorkspace(const ImageElementPtr& image, int from) {
  DesignScreenBridgeZones(s_)._focusFreeWorkspaceCanvas();
  CanvasStateAccessors a(s_);
  const auto& sheets = a._canvasSheets();
  int f = -1;
  for (std::size_t i = 0; i < sheets->length() && f < 0; ++i) {
    if ((*sheets)[i]->freeCanvas) f = static_cast<int>(i);
  }
  if (f < 0) return;
  const DesignScreenFloatingSheets geometry(s_);
  const QPointF position = image->position + geometry._sheetCraftOrigin(from) - geometry._sheetCraftOrigin(f);
  std::vector<QString> left = takeOut(image->id, true);
  const DesignLayerListPtr layers = a._sheetLayers(f);
  if (layers->isEmpty()) layers->add(draftLayer(QStringLiteral("Layer 1")));
  const DesignLayerPtr first = (*layers)[0];
  const ImageElementPtr copy = image->copia(position);
  first->images.push_back(copy);
  a._activeCanvasSheetIdx(f);
  a._setSheetActiveLayerIndex((*sheets)[static_cast<std::size_t>(f)], 0);
  a._docActiveLayerIdx(0);
  a._selectedImageId(copy->id);
  left.push_back(first->id);
  finish(left);
}

QRectF DesignScreenImageMoves::_stencilZoneCraftRect() const {
  return QRectF(WorkspaceSectionNotifier::zoneOrigin(WorkspaceMegaSection::stencil),
                DesignScreenFloatingSheets(s_)._stencilSheetCanvasSize());
}

std::optional<QRectF> DesignScreenImageMoves::_draggedImageStencilLocalBounds(
    const ImageElement& image) const {
  const QRectF r = _imageCraftBounds(image);
  const QRectF z = _stencilZoneCraftRect();
  const double m = kStencilNearMargin;
  const bool near = r.right() > z.left() - m && z.right() + m > r.left() && r.bottom() > z.top() - m &&
                    z.bottom() + m > r.top();
  if (!near) return std::nullopt;
  return r.translated(-z.topLeft());
}

bool DesignScreenImageMoves::_stencilSheetGestureRelevant() const {
  const std::optional<int> p = DesignScreenFloatingSheets(s_)._stencilMotherSheetIdx();
  if (!p) return false;
  if (*p == s_._doc().activeSheetIndex() || s_._workspaceSection() == WorkspaceMegaSection::stencil)
    return true;
  const ImageElementPtr image = _selectedImage();
  return image && _draggedImageStencilLocalBounds(*image).has_value();
}

void DesignScreenImageMoves::_onStencilSheetImageGestureTick(bool finalCommit) {
  if (!finalCommit || !_stencilSheetGestureRelevant()) return;
  const ImageElementPtr image = _selectedImage();
  const std::optional<int> p = DesignScreenFloatingSheets(s_)._stencilMotherSheetIdx();
  if (!image || !p || *p == s_._doc().activeSheetIndex() || !_draggedImageStencilLocalBounds(*image)) return;
  _tryAdoptImageIntoStencilSheetOnDrop();
}

bool DesignScreenImageMoves::_tryAdoptImageIntoStencilSheetOnDrop() {
  const ImageElementPtr image = _selectedImage();
  const std::optional<int> p = DesignScreenFloatingSheets(s_)._stencilMotherSheetIdx();
  if (!image || !p || *p == s_._doc().activeSheetIndex()) return false;
  const QRectF r = _imageCraftBounds(*image);
  const QRectF z = _stencilZoneCraftRect();
  const QRectF overlap = r.intersected(z);
  if (!(overlap.width() > 0) || !(overlap.height() > 0) ||
      area(overlap) < kImageJoinsStencilShare * area(r)) {
    return false;
  }
  const QPointF position =
      r.center() - z.topLeft() - QPointF(image->size.width() / 2, image->size.height() / 2);
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._sheetLayers(*p);
  if (!layers) return false;
  if (layers->isEmpty()) layers->add(draftLayer(QStringLiteral("Layer 1")));
  const DesignCanvasSheetPtr sheet = (*a._canvasSheets())[static_cast<std::size_t>(*p)];
  const int target = std::clamp(sheet->activeLayerIndex, 0, static_cast<int>(layers->length()) - 1);
  std::vector<QString> left = takeOut(image->id, false);
  const DesignLayerPtr layer = (*layers)[static_cast<std::size_t>(target)];
  const ImageElementPtr copy = image->copia(position);
  layer->images.push_back(copy);
  a._activeCanvasSheetIdx(*p);
  a._docActiveLayerIdx(target);
  a._selectedImageId(copy->id);
  DesignScreenBridgeZones(s_)._focusMotherZoneSheet(WorkspaceMegaSection::stencil);
  left.push_back(layer->id);
  finish(left);
  return true;
}

}  // namespace orv::ui
