#pragma once

// The quick-shape recogniser: a pure function from a hand-drawn stroke to the clean shape
// it most resembles (line, circle, ellipse, rectangle, square, triangle, polygon,
// polyline, arc or smooth curve).

#include <QPointF>
#include <optional>
#include <vector>

#include "orv_design_core/src/pen_input/quick_shape_geometry.h"

namespace orv {

// Never absent: the last resorts are a curve and the line from the first to the last
// point. strength: 0..1, a higher strength snaps more eagerly.
QuickShapeGeometry riconosciFormaRapida(const std::vector<QPointF>& points, double pauseRadius,
                                        double strength, double strokeWidth);

// The candidates of an open stroke that the recogniser weighs against each other.
struct CandidatoForma {
  std::vector<QPointF> points;
  double error = 0.0;
};

std::vector<int> _spigoliVeri(const std::vector<QPointF>& points, bool closed, double tolerance,
                              double shortestSide);
std::vector<QPointF> _angoliPrecisi(const std::vector<QPointF>& points, const std::vector<int>& corners,
                                    bool closed, double radius);
std::vector<QPointF> _dalLatoOrizzontale(const std::vector<QPointF>& corners);
std::optional<CandidatoForma> _arco(const std::vector<QPointF>& points, double length, double tolerance);
std::optional<CandidatoForma> _spezzata(const std::vector<QPointF>& points, double e, double f, double d);
// What an open stroke that is no line becomes: the arc when it fits at least as well as
// the polyline (so a tie goes to the arc), else the polyline, else a curve.
QuickShapeKind _arcoOSpezzata(const std::optional<CandidatoForma>& arc,
                              const std::optional<CandidatoForma>& polyline);
std::vector<QPointF> _guida(const std::vector<QPointF>& points, int most, double tolerance);

}  // namespace orv
