#include "orv_canvas_ui/src/features/design/screen/design_screen_image_raster_edit.h"

#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"

namespace orv::ui {

void DesignScreenImageRasterEdit::_refreshLayerAfterImagePixelEdit(const QString& layerId) {
  s_._layerThumbs.remove(layerId);
  DesignScreenRaster(s_)._invalidateImageOnlyLayer(layerId);
}

}  // namespace orv::ui
