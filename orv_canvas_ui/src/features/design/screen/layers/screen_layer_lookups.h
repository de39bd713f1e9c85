#pragma once

// Small questions and makers of layers that several editor groups ask and use.

#include <QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// The layer's images hold an element with that id.
inline bool holdsImage(const DesignLayer& layer, const QString& imageId) {
  return std::any_of(layer.images.begin(), layer.images.end(),
                     [&](const ImageElementPtr& image) { return image->id == imageId; });
}

// The ids of the layers, in their order.
inline std::vector<QString> idsOf(const std::vector<DesignLayerPtr>& layers) {
  std::vector<QString> ids;
  for (const DesignLayerPtr& layer : layers) ids.push_back(layer->id);
  return ids;
}

// A new empty draft layer with that name.
inline DesignLayerPtr draftLayer(const QString& name) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = name;
  layer->layerKind = DesignLayerKind::draft;
  return layer;
}

}  // namespace orv::ui
