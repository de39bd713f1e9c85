#pragma once

// The cleanup of a hand-drawn stroke before quick-shape recognition: pauses at both ends
// collapsed, points thinned, the stroke resampled to 128 equally spaced points and closed
// into a loop when its ends meet.

#include <QPointF>
#include <vector>

namespace orv {

class TrattoPulito {
 public:
  static constexpr int kPunti = 128;

  // The resampled points, or the thinned ones when the stroke was too small to resample.
  std::vector<QPointF> punti;
  // With the closing segment for a loop; 0 when not resampled.
  double lunghezza = 0.0;
  double diagonale = 0.0;
  bool chiuso = false;

  bool vuoto() const { return punti.size() < 2 || !(lunghezza > 1e-9); }
};

// chiusura: the largest gap between the loop's ends, as a share of its perimeter.
TrattoPulito pulisciTratto(const std::vector<QPointF>& points, double pauseRadius, double chiusura = 0.12);

// Points with a non-finite coordinate are dropped; a dwell at either end whose path is
// longer than 1.5 radius collapses into its median point.
std::vector<QPointF> senzaSoste(const std::vector<QPointF>& points, double radius);

// Exactly `count` points equally spaced along the polyline (around the loop when chiuso).
std::vector<QPointF> ricampiona(const std::vector<QPointF>& points, int count, bool chiuso = false);

double lunghezzaDelTratto(const std::vector<QPointF>& points, bool chiuso = false);

// Absolute shoelace area of the closed polygon through the points.
double _area(const std::vector<QPointF>& points);
// Diagonal of the points' bounding box; 0 for no points.
double _diagonale(const std::vector<QPointF>& points);

}  // namespace orv
