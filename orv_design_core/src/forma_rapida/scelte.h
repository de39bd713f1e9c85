#pragma once

// The choices offered for a held stroke: the recognised shape and up to two alternative
// readings of the same points; and the clean-up of a held finger contour.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

namespace orv {

// One to three geometries, the recognised one first; `square` and `rect` count as one kind.
std::vector<QuickShapeGeometry> scelteFormaRapida(const std::vector<QPointF>& drawnPoints,
                                                  const QuickShapeGeometry& recognised, double tolerance);

// A closed outline for a finger contour, or none when the contour reads as an open shape.
std::optional<std::vector<QPointF>> contornoPulito(const std::vector<QPointF>& contour, double strength,
                                                   double sampleStep);

}  // namespace orv
