#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"

#include <QFile>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "platform/src/files/path_text.h"

namespace orv::ui {
namespace {

DesignLayerPtr inList(const DesignLayerListPtr& layers, const QString& id) {
  if (!layers) return nullptr;
  for (const DesignLayerPtr& layer : *layers) {
    if (layer->id == id) return layer;
  }
  return nullptr;
}

}  // namespace

CanvasCommandExecutor& DesignScreenCommandHost::executorOf(DesignScreenState& state) {
  if (!state._commandExecutor) {
    state._commandHost = std::make_unique<DesignScreenCommandHost>(state);
    state._commandExecutor = std::make_unique<CanvasCommandExecutor>(*state._commandHost);
  }
  return *state._commandExecutor;
}

void DesignScreenCommandHost::mutate(const std::function<void()>& change) {
  change();
  if (!s_._mounted()) return;
  s_._doc().markContentChanged();
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

DesignLayerPtr DesignScreenCommandHost::findLayerById(const QString& layerId) {
  for (const DesignCanvasSheetPtr& sheet : *s_._doc().sheets()) {
    if (DesignLayerPtr layer = inList(s_._doc().layersOf(sheet), layerId)) return layer;
  }
  return inList(s_._doc().mannequinLayers(), layerId);
}

ImageElementPtr DesignScreenCommandHost::findImageById(const QString& imageId) {
  for (const DesignCanvasSheetPtr& sheet : *s_._doc().sheets()) {
    for (const DesignLayerPtr& layer : *s_._doc().layersOf(sheet)) {
      for (const ImageElementPtr& image : layer->images) {
        if (image->id == imageId) return image;
      }
    }
  }
  return nullptr;
}

DesignLayerList* DesignScreenCommandHost::layersForSheet(int sheet) {
  return s_._doc().layersForSheet(sheet).get();
}

DesignLayerList& DesignScreenCommandHost::activeLayers() {
  return *CanvasStateAccessors(s_)._docLayers();
}

void DesignScreenCommandHost::invalidateLayer(const QString& layerId, bool replayMetal) {
  DesignScreenRaster(s_)._invalidateLayerCache(layerId, replayMetal);
}

void DesignScreenCommandHost::invalidateImageOnlyLayer(const QString& layerId) {
  DesignScreenRaster(s_)._invalidateImageOnlyLayer(layerId);
}

void DesignScreenCommandHost::invalidateAllLayers() {
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
}

int DesignScreenCommandHost::bumpImageHandles() {
  const int before = s_._overlayRepaintTick.value();
  s_._overlayRepaintTick.setValue(before + 1);
  return before;
}

void DesignScreenCommandHost::setActiveLayerIndex(int sheet, int index) {
  CanvasStateAccessors a(s_);
  if (sheet != DesignScreenTypedHistory(s_)._historySheetIndex()) return;
  const int last = std::max(0, static_cast<int>(a._docLayers()->length()) - 1);
  a._docActiveLayerIdx(std::clamp(index, 0, last));
}

void DesignScreenCommandHost::clampActiveLayerIndex() {
  CanvasStateAccessors a(s_);
  const int last = std::max(0, static_cast<int>(a._docLayers()->length()) - 1);
  a._docActiveLayerIdx(std::clamp(a._docActiveLayerIdx(), 0, last));
}

void DesignScreenCommandHost::setSelectedImage(const std::optional<QString>& imageId, bool clearLayers) {
  CanvasStateAccessors a(s_);
  a._selectedImageId(imageId);
  if (!clearLayers) return;
  s_._selectedLayerIds.clear();
  a._selectedLayerBounds(std::nullopt);
  a._layerSelectionAngle(0);
}

void DesignScreenCommandHost::deselectImage(const QString& imageId) {
  CanvasStateAccessors a(s_);
  if (a._selectedImageId() != imageId) return;
  a._selectedImageId(std::nullopt);
  a._selectedLayerBounds(std::nullopt);
}

// A side's pixels come from a history blob of the bundle folder, or from memory while the
// blob is still being written. A blob that cannot be read leaves the element without pixels
// rather than with the other side's.
void DesignScreenCommandHost::rehydrateImagePixels(const ImageElementPtr& element, const Json& recordOrSide,
                                                   const QString& layerId) {
  const std::optional<QString> ref = CanvasImageCommands::blobRefOf(recordOrSide);
  if (element && ref) {
    if (const auto it = s_._historyBlobsInFlight.constFind(*ref); it != s_._historyBlobsInFlight.constEnd()) {
      element->image = *it;
    } else if (s_._bundleFolder) {
      QFile file(qPath(*s_._bundleFolder / fsPath(*ref)));
      QImage image;
      if (file.open(QIODevice::ReadOnly)) image = QImage::fromData(file.readAll());
      if (!image.isNull()) element->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
  }
  if (!layerId.isEmpty()) DesignScreenImageRasterEdit(s_)._refreshLayerAfterImagePixelEdit(layerId);
}

void DesignScreenCommandHost::releaseImagePixels(const QImage&) {}

}  // namespace orv::ui
