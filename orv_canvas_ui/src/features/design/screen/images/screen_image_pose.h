#pragma once

// Where an image element sits, in the form a raster history step records.

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_design_core/src/model/image_element.h"

namespace orv::ui {

inline ImageRasterPose poseOf(const ImageElement& e) {
  return {e.position.x(), e.position.y(), e.size.width(), e.size.height(), e.rotation};
}

}  // namespace orv::ui
