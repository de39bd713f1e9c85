#include "orv_metal_canvas/src/metal_canvas_geometry.h"

#include <algorithm>

namespace orv::metal {

double MetalCanvasGeometry::renderScale() const {
  return std::clamp(std::clamp(devicePixelRatio_, 1.0, 4.0) * kQualityBoost, 2.0, 3.25);
}

}  // namespace orv::metal
