#pragma once

// The screen of a passive sheet: wraps the paint of the sheet's painter and records, at every
// paint, the sheet's scale on screen into the kept ink's holder, which the painter reads to
// choose how to sample the ink when it is shown smaller than baked.

#include <QTransform>
#include <functional>
#include <memory>
#include <optional>

#include "orv_design_core/src/scala_dello_schermo.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

class SchermoDelFoglio {
 public:
  explicit SchermoDelFoglio(std::shared_ptr<ScalaDelloSchermo> scala) : scala_(std::move(scala)) {}

  // Physical pixels per sheet unit under a transform to the screen's physical pixels: the
  // smaller of the two axes' lengths, so a turned or squeezed sheet is never oversampled.
  static double scalaSulloSchermo(const QTransform& toScreen);
  // Records the scale under the canvas's transform, then paints the child unchanged.
  void paint(Canvas& canvas, const std::function<void()>& child) const;

 private:
  std::shared_ptr<ScalaDelloSchermo> scala_;
};

}  // namespace orv::ui
