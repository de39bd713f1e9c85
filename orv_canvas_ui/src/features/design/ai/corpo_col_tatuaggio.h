#pragma once

// The body a final photo is made of: on one sheet's layers, the first visible 3D-body layer
// holding the rendered view of a body, with the visible layers after it that carry the
// tattoo (any strokes, machine strokes, texts or images; no reference or body layer).

#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

struct CorpoColTatuaggio {
  // The body view: the image element carrying the 3D body's settings.
  ImageElementPtr vista;
  // The body layer first, then the tattoo layers in order.
  std::vector<DesignLayerPtr> livelli;
};

// None without such a body layer or without a tattoo layer after it.
std::optional<CorpoColTatuaggio> corpoColTatuaggio(const std::vector<DesignLayerPtr>& layers);

}  // namespace orv::ui
