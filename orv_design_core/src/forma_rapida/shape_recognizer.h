#pragma once

// The quick-shape recogniser's entry, its rotated-rectangle fit, and the sampling of
// recognised shapes along their outlines.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

namespace orv {

struct CerchioPerTrePunti {
  QPointF centre;
  double radius = 0.0;
};

// The tightest box around a point set at one candidate angle.
struct RotatedRectFit {
  // (min u, min v), (max u, min v), (max u, max v), (min u, max v) of the rotated frame,
  // turned back into scene space.
  std::vector<QPointF> corners;
  double width = 0.0;
  double height = 0.0;
  double area = 0.0;
};

// The named options of `ShapeRecognizer::recognize`.
struct RecognizeOptions {
  // The pause radius of the cleanup.
  double fermaPx = 0.0;
  double strokeWidth = 2.5;
};

class ShapeRecognizer {
 public:
  static QuickShapeGeometry recognize(const std::vector<QPointF>& points, double strength,
                                      RecognizeOptions options = {});

  // None below 3 points, for a polygon without area, or when the polygon fills less than
  // minimumFill of the best box.
  static std::optional<RotatedRectFit> fitRotatedRect(const std::vector<QPointF>& points, double minimumFill);
  static double _polygonArea(const std::vector<QPointF>& points);

  // Points about `step` apart along the outline, in the outline's own order. Too few
  // control points for the kind, or a step that is not a positive number, give a copy of
  // them; it never fails.
  static std::vector<QPointF> sampleStrokePoints(const QuickShapeGeometry& geometry, double step);

  static std::vector<QPointF> _lineSamples(QPointF a, QPointF b, double step);
  static std::vector<QPointF> puntiDellaCurva(const std::vector<QPointF>& controlPoints, bool closed,
                                              double step);
  static std::vector<QPointF> puntiDellArco(QPointF a, QPointF b, QPointF c, double step);
  static std::optional<CerchioPerTrePunti> cerchioPerTrePunti(QPointF a, QPointF b, QPointF c);
};

}  // namespace orv
