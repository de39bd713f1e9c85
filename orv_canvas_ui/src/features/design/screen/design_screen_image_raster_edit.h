#pragma once

// What the editor does after the pixels of an image changed in place.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"
#include "orv_design_core/src/design_layer.h"

namespace orv::ui {

class DesignScreenImageRasterEdit {
 public:
  explicit DesignScreenImageRasterEdit(DesignScreenState& state) : s_(state) {}

  // The layer's thumbnail is made again and the canvas repaints; images are never baked
  // into the layer's raster, so its bitmap stays.
  void _refreshLayerAfterImagePixelEdit(const QString& layerId);
  // The layer as the engine holds it, at the engine's resolution over `size` logical
  // units; none outside the GPU document mode or when the read-back fails.
  std::optional<QImage> _curvaLivelloDallaGpu(const DesignLayer& layer, QSizeF size) const;

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
