#pragma once

// Geometric measures of the quick-shape recogniser and the alternative-shape chooser: best
// circle and ellipse, corner finding, side straightness, side lines and turn angles. Every
// fit answers none instead of dividing by a vanishing quantity.

#include <QPointF>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

struct CerchioMigliore {
  QPointF centre;
  // The mean distance of the points from the centre.
  double radius = 0.0;
  // Root mean square of each point's distance minus the radius.
  double error = 0.0;
};

struct OvaleMigliore {
  double major = 0.0;
  double minor = 0.0;
  // The centroid of the points.
  QPointF centre;
  // Mean of |sqrt((u/major)^2 + (v/minor)^2) - 1| over the points.
  double error = 0.0;
  // Unit vector of the major axis, with x >= 0, and y >= 0 when x is 0.
  QPointF axis;
};

struct RettaDelLato {
  QPointF dir;
  QPointF punto;
};

// Needs at least 3 points.
std::optional<CerchioMigliore> cerchioMigliore(const std::vector<QPointF>& points);
// Needs at least 6 points.
std::optional<OvaleMigliore> ovaleMigliore(const std::vector<QPointF>& points);

// The turn at b in radians: 0 straight on, pi a reversal.
double svolta(QPointF a, QPointF b, QPointF c);
// The mean distance of points i+1..j-1 from the chord i-j over the chord's length, ends trimmed.
double storto(const std::vector<QPointF>& points, int i, int j);
// Ascending corner indices by recursive splitting; always holds the first and last index.
std::vector<int> spigoli(const std::vector<QPointF>& points, double tolerance);
RettaDelLato rettaDelLato(const std::vector<QPointF>& points, int i, int j);
std::optional<QPointF> incrocio(const RettaDelLato& l1, const RettaDelLato& l2);

double _distanzaDallaRetta(QPointF p, QPointF a, QPointF b);
// (mean distance, root mean square deviation from that mean).
std::pair<double, double> _attorno(const std::vector<QPointF>& points, QPointF centre);

}  // namespace orv
