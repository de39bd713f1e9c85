#pragma once

// The needle bar as the wrist holds it: it follows each segment over the first 2 px of a
// stroke, then turns only slowly towards the chord of the recent straight path.

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/stroke_point.h"

namespace orv {

class BarraDelPolso {
 public:
  // Advances by one segment; the bar angle in radians, none until a segment has length.
  std::optional<double> avanza(QPointF from, QPointF to);

  std::optional<double> angle() const { return angle_; }
  double travelPx() const { return travelPx_; }

 private:
  std::optional<double> angle_;
  double travelPx_ = 0;
  std::vector<QPointF> points_;
  std::vector<double> lengths_;
};

// The bar angle at every point of a finished stroke; none when no angle could be found.
std::optional<std::vector<double>> angoliBarraDelTratto(const std::vector<QPointF>& points);
std::optional<std::vector<double>> angoliBarraDelTratto(const std::vector<StrokePoint>& points);

// Signed difference between two axis directions, in (-pi/2, pi/2].
double _scartoAssi(double a, double b);

}  // namespace orv
