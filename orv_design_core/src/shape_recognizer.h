#pragma once

// Sampling of recognised quick shapes along their outlines.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_design_core/src/quick_shape_geometry.h"

namespace orv {

struct CerchioPerTrePunti {
  QPointF centre;
  double radius = 0.0;
};

class ShapeRecognizer {
 public:
  // Points about `step` apart along the outline, in the outline's own order. Too few
  // control points for the kind give a copy of them; it never fails.
  static std::vector<QPointF> sampleStrokePoints(const QuickShapeGeometry& geometry, double step);

  static std::vector<QPointF> _lineSamples(QPointF a, QPointF b, double step);
  static std::vector<QPointF> puntiDellaCurva(const std::vector<QPointF>& controlPoints, bool closed,
                                              double step);
  static std::vector<QPointF> puntiDellArco(QPointF a, QPointF b, QPointF c, double step);
  static std::optional<CerchioPerTrePunti> cerchioPerTrePunti(QPointF a, QPointF b, QPointF c);
};

}  // namespace orv
