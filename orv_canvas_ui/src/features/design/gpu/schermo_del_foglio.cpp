#include "orv_canvas_ui/src/features/design/gpu/schermo_del_foglio.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

double SchermoDelFoglio::scalaSulloSchermo(const QTransform& m) {
  return std::min(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
}

void SchermoDelFoglio::paint(Canvas& canvas, const std::function<void()>& child) const {
  // The canvas's transform maps to the frame's physical pixels: the device ratio is in it.
  if (scala_) {
    const double scale = scalaSulloSchermo(canvas.transform());
    scala_->setValue(std::isfinite(scale) && scale > 0 ? std::optional(scale) : std::nullopt);
  }
  child();
}

}  // namespace orv::ui
