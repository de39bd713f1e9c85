#pragma once

// Constraints on a recognised quick shape: a finger laid on the canvas snaps a line to
// 15 degree steps, turns an ellipse into a circle and a rectangle into a square; with
// symmetry ink the ends of a line snap to the symmetry centre and guide lines.

#include <QPointF>
#include <vector>

#include "orv_design_core/src/model/canvas_symmetry_config.h"
#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

namespace orv {

QuickShapeGeometry formaColDitoGiu(const QuickShapeGeometry& geometry);

// In [0, 360), y down; with scatto the nearest multiple of 15.
double angoloLineaGradi(const QuickShapeGeometry& geometry, bool scatto = false);

// Radians.
std::vector<double> direzioniGuideSimmetria(const CanvasSymmetryConfig& config);

// Snaps the two ends of a line to the centre within `radius`, else to the nearest guide line
// within it.
QuickShapeGeometry lineaAgganciata(const QuickShapeGeometry& geometry, QPointF centre,
                                   const std::vector<double>& directions, double radius);

}  // namespace orv
