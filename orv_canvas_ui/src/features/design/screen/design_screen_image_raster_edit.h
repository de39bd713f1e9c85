#pragma once

// What the editor does after the pixels of an image changed in place.

#include <QString>

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenImageRasterEdit {
 public:
  explicit DesignScreenImageRasterEdit(DesignScreenState& state) : s_(state) {}

  // The layer's thumbnail is made again and the canvas repaints; images are never baked
  // into the layer's raster, so its bitmap stays.
  void _refreshLayerAfterImagePixelEdit(const QString& layerId);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
