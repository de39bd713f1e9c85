#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_delete_ops.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

int clampedIndex(int index, std::size_t count) {
  return count <= 1 ? 0 : std::clamp(index, 0, static_cast<int>(count) - 1);
}

void eraseId(std::vector<ImageElementPtr>& images, const QString& id) {
  images.erase(std::remove_if(images.begin(), images.end(),
                              [&](const ImageElementPtr& e) { return e && e->id == id; }),
               images.end());
}

}  // namespace

void DesignScreenImageDeleteOps::_deleteCurrentSelection() {
  CanvasStateAccessors a(s_);
  if (a._selectedImageId()) {
    _deleteSelectedImage();
  } else if (s_._selezioneRett) {
    DesignScreenSelezioneRettangolo(s_)._eliminaSelezioneRettangolo();
  } else if (a._selectedLayerBounds() && a._docLayers() && a._docLayers()->length() > 0) {
    _deleteSelectedLayers();
  } else if (s_._contourClosed && s_._contourPoints.size() >= 3) {
    startUnawaited(u"ZR Design: ", DesignScreenImageRasterEdit(s_)._deleteContourRegionNoClipboard());
  }
}

void DesignScreenImageDeleteOps::_deleteSelectedImage() {
  CanvasStateAccessors a(s_);
  const std::optional<QString> id = a._selectedImageId();
  if (!id) return;
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(*id);
  const auto holds = [&](const DesignLayerPtr& layer) {
    return layer && std::any_of(layer->images.begin(), layer->images.end(),
                                [&](const ImageElementPtr& e) { return e && e->id == *id; });
  };
  // The sheets do not hold it: a mannequin layer may, and its removal is a step too.
  DesignLayerPtr ownerLayer = owner ? owner->layer : nullptr;
  DesignLayerListPtr sheetLayers = owner ? s_._doc().layersForSheet(owner->sheet) : nullptr;
  if (!owner) {
    if (const DesignLayerListPtr mannequin = a._mannequinLayers()) {
      for (const DesignLayerPtr& layer : *mannequin) {
        if (!holds(layer)) continue;
        ownerLayer = layer;
        sheetLayers = mannequin;
        break;
      }
    }
  }
  int imageIndex = -1;
  int layerIndex = -1;
  ImageElementPtr image;
  if (ownerLayer) {
    const auto& images = ownerLayer->images;
    const auto it = std::find_if(images.begin(), images.end(),
                                 [&](const ImageElementPtr& e) { return e && e->id == *id; });
    if (it != images.end()) {
      imageIndex = static_cast<int>(it - images.begin());
      image = *it;
    }
    if (sheetLayers) {
      for (std::size_t i = 0; i < sheetLayers->length(); ++i)
        if ((*sheetLayers)[i] == ownerLayer) layerIndex = static_cast<int>(i);
    }
  }
  bool layerRemoved = false;
  DesignScreenCommandHost(s_).mutate([&] {
    const DesignLayerListPtr edited = a._docLayers();
    if (!ownerLayer) {
      for (const DesignLayerPtr& layer : *edited) eraseId(layer->images, *id);
      if (edited->length() == 0) DesignScreenLayersTyped::_ensureEmptyBaseLayer(*edited);
    } else {
      eraseId(ownerLayer->images, *id);
      if (owner) {
        const DesignCanvasSheetPtr sheet = (*s_._doc().sheets())[static_cast<std::size_t>(owner->sheet)];
        if (sheetLayers && !sheet->freeCanvas) {
          layerRemoved = DesignScreenLayersTyped::_pruneEmptyContentLayer(*sheetLayers, ownerLayer);
          a._setSheetActiveLayerIndex(sheet, clampedIndex(sheet->activeLayerIndex, sheetLayers->length()));
        }
      }
    }
    a._selectedImageId(std::nullopt);
    a._docActiveLayerIdx(clampedIndex(a._docActiveLayerIdx(), edited->length()));
  });
  if (ownerLayer && image && imageIndex >= 0) {
    DesignScreenLayersMgmt(s_)._commitImageRemovalHistory(imageIndex, image, ownerLayer, layerIndex,
                                                          layerRemoved, sheetLayers);
  }
  if (ownerLayer) DesignScreenRaster(s_)._invalidateLayerCache(ownerLayer->id);
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenImageDeleteOps::_deleteSelectedLayers() {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr live = a._docLayers();
  if (!live || live->length() == 0) return;
  const std::vector<DesignLayerPtr> before = live->items();
  QSet<QString> doomed = s_._selectedLayerIds;
  if (doomed.isEmpty())
    doomed.insert(before[std::size_t(clampedIndex(a._docActiveLayerIdx(), before.size()))]->id);
  std::vector<DesignLayerPtr> kept;
  for (const DesignLayerPtr& layer : before)
    if (!doomed.contains(layer->id)) kept.push_back(layer);
  if (kept.empty()) {
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.sel_delete_last_layer")));
    return;
  }
  const int active = std::min(a._docActiveLayerIdx(), static_cast<int>(kept.size()) - 1);
  DesignScreenCommandHost(s_).mutate([&] {
    live->clear();
    live->addAll(kept);
    a._docActiveLayerIdx(clampedIndex(active, live->length()));
    s_._selectedLayerIds.clear();
    a._selectedLayerBounds(std::nullopt);
    a._layerSelectionAngle(0);
  });
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
  DesignScreenLayersMgmt(s_)._commitLayerListHistory(active, kept, before, live);
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenImageDeleteOps::_duplicateSelectedImage() {
  CanvasStateAccessors a(s_);
  DesignScreenImageHelpers images(s_);
  const ImageElementPtr image = images._selectedImage();
  if (!image) return;
  const std::optional<ImageOwner> owner = images._findImageOwner(image->id);
  const DesignLayerPtr target = owner ? owner->layer : a._activeLayer();
  if (!target) return;
  const ImageElementPtr copy = image->duplicate();
  DesignScreenCommandHost(s_).mutate([&] {
    target->images.push_back(copy);
    if (owner) a._selectedImageId(copy->id);
  });
  DesignScreenRaster(s_)._invalidateLayerCache(target->id);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenImageDeleteOps::_flipSelected(bool horizontal) {
  if (s_._selezioneRett) {
    DesignScreenSelezioneRettangolo(s_)._specchiaSelezioneRett(horizontal);
    return;
  }
  DesignScreenImageHelpers images(s_);
  const ImageElementPtr image = images._selectedImage();
  if (!image || image->locked) return;
  DesignScreenCommandHost(s_).mutate([&] { (horizontal ? image->flipX : image->flipY) ^= true; });
  DesignScreenLayersMgmt(s_)._commitImageFlipHistory(image->id, horizontal);
  if (const std::optional<ImageOwner> owner = images._findImageOwner(image->id))
    DesignScreenRaster(s_)._invalidateLayerCache(owner->layer->id);
  DesignScreenMetalPointer(s_)._metalResetGpuDocumentDisplay();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
