#pragma once

// The layers of one mannequin zone, independent of the editor's document: bottom first,
// never empty, with the active layer and the selected image. Nothing here notifies: the
// caller reports each change. User-interface thread only.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

class ManichinoZoneSheets {
 public:
  // One draft layer "Layer 1", active, and no selected image.
  ManichinoZoneSheets();

  const std::vector<DesignLayerPtr>& layers() const { return layers_; }
  int activeIndex() const { return activeIndex_; }
  const std::optional<QString>& selectedImageId() const { return selectedImageId_; }
  void setSelectedImageId(std::optional<QString> id) { selectedImageId_ = std::move(id); }

  // The layer at the active index, clamped to the list.
  const DesignLayerPtr& activeLayer() const;
  // A new draft layer on top, named "Layer " and the new count unless a name is given;
  // it becomes active.
  DesignLayerPtr addLayer(std::optional<QString> name = std::nullopt);
  // Onto the active layer, selected.
  ImageElementPtr addImageElement(ImageElementPtr image);
  // From every layer; the selection goes when it was that image.
  void removeImage(const QString& imageId);
  // The first image, bottom layer first, with the selected id; none without a selection.
  ImageElementPtr selectedImage() const;
  void selectLayerById(const QString& layerId);
  // The topmost unlocked image of the topmost visible layer under the point.
  ImageElementPtr hitImage(QPointF point) const;
  // An empty list is refused (the zone keeps its layers); the index is clamped. The
  // selected image id is kept.
  void replaceLayers(std::vector<DesignLayerPtr> layers, int activeIndex);
  // The layer's duplicate right above it, active.
  void duplicateLayer(const QString& layerId);
  void setBlendMode(const QString& layerId, ImageBlendMode mode);
  // Clamped to 0.05 ... 1, so no layer becomes invisible through the panel.
  void setOpacity(const QString& layerId, double opacity);
  // Sets, does not flip.
  void toggleVisibility(const QString& layerId, bool visible);
  // Refused for the last layer; the selection goes with the layer holding it.
  void deleteLayer(const QString& layerId);

 private:
  DesignLayerPtr byId(const QString& layerId) const;

  std::vector<DesignLayerPtr> layers_;
  int activeIndex_ = 0;
  std::optional<QString> selectedImageId_;
};

// A layer card's name: "Layer 12" shows as the localised layer word and 12; any other
// name as it is.
QString manichinoLayerDisplayName(const QString& name);

}  // namespace orv::ui
