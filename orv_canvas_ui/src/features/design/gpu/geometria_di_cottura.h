#pragma once

// The canvas geometry of an off-screen bake: the sheet's size at a scale of the caller's
// choosing rather than the screen's render scale.

#include <QSizeF>

#include "orv_metal_canvas/src/metal_canvas_geometry.h"

namespace orv::ui {

class GeometriaDiCottura : public metal::MetalCanvasGeometry {
 public:
  // The pixel ratio field holds the scale too.
  GeometriaDiCottura(QSizeF foglio, double scala)
      : MetalCanvasGeometry(foglio.width(), foglio.height(), scala), scala_(scala) {}

  double scala() const { return scala_; }
  double scalaNativa() const override { return scala_; }

 private:
  double scala_;
};

}  // namespace orv::ui
