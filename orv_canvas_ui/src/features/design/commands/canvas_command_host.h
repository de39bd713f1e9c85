#pragma once

// What the command executor needs of whoever holds the open document: lookups, changes
// and cache refreshes. The editor screen implements it; tests use a plain document.

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/image_element.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class CanvasCommandHost {
 public:
  virtual ~CanvasCommandHost() = default;

  // Runs the change at once; the holder rebuilds afterwards.
  virtual void mutate(const std::function<void()>& change) = 0;
  // In any sheet, then among the mannequin layers.
  virtual DesignLayerPtr findLayerById(const QString& layerId) = 0;
  // The first in the layers of the sheets; the mannequin layers are not searched.
  virtual ImageElementPtr findImageById(const QString& imageId) = 0;
  // The layers of that sheet (-1: the mannequin layers); null when no such sheet exists.
  virtual DesignLayerList* layersForSheet(int sheet) = 0;
  virtual DesignLayerList& activeLayers() = 0;
  // With `replayMetal` the layer's ink is also replayed into the GPU copy.
  virtual void invalidateLayer(const QString& layerId, bool replayMetal) = 0;
  virtual void invalidateImageOnlyLayer(const QString& layerId) = 0;
  virtual void invalidateAllLayers() = 0;
  // Moves the image handles; answers the revision they had before.
  virtual int bumpImageHandles() = 0;
  // Only when the sheet is the one shown; clamped into its layers.
  virtual void setActiveLayerIndex(int sheet, int index) = 0;
  virtual void clampActiveLayerIndex() = 0;
  virtual void setSelectedImage(const std::optional<QString>& imageId, bool clearLayers) = 0;
  virtual void deselectImage(const QString& imageId) = 0;
  // Restores the element's pixels from the record's pending token or blob later on.
  virtual void rehydrateImagePixels(const ImageElementPtr& element, const Json& recordOrSide,
                                    const QString& layerId) = 0;
  virtual void releaseImagePixels(const QImage& pixels) = 0;
};

}  // namespace orv::ui
