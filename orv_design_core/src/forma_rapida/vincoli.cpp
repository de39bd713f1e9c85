#include "orv_design_core/src/forma_rapida/vincoli.h"

#include <cmath>
#include <numbers>

#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

using K = QuickShapeKind;

QPointF unitAt(double radians) {
  return {std::cos(radians), std::sin(radians)};
}

QuickShapeGeometry snappedLine(const QuickShapeGeometry& g) {
  const std::vector<QPointF>& cp = g.controlPoints;
  const double length = len(cp[1] - cp[0]);
  if (!(length >= 1e-9)) return g;
  const double angle = angoloLineaGradi(g, true) * std::numbers::pi / 180.0;
  return g.copyWith({.controlPoints = std::vector<QPointF>{cp[0], cp[0] + unitAt(angle) * length}});
}

QuickShapeGeometry circleOf(const QuickShapeGeometry& g) {
  const std::vector<QPointF>& cp = g.controlPoints;
  const QPointF u = cp[1] - cp[0];
  const QPointF direction = len(u) > 1e-9 ? u / len(u) : QPointF(1, 0);
  const double radius = (len(u) + len(cp[2] - cp[0])) / 2.0;
  return g.copyWith({.kind = K::circle,
                     .controlPoints = std::vector<QPointF>{cp[0], cp[0] + direction * radius},
                     .closed = true});
}

QuickShapeGeometry squareOf(const QuickShapeGeometry& g) {
  const std::vector<QPointF>& cp = g.controlPoints;
  const QPointF u = cp[1] - cp[0], v = cp[3] - cp[0];
  if (!(len(u) >= 1e-9) || !(len(v) >= 1e-9)) return g;
  const QPointF m = (cp[0] + cp[1] + cp[2] + cp[3]) / 4.0;
  const QPointF a = u / len(u);
  QPointF n(-a.y(), a.x());
  if (dot(n, v) < 0) n = -n;
  const double c = (len(u) + len(v)) / 4.0;
  const QPointF first = m - a * c - n * c;
  return g.copyWith(
      {.kind = K::square,
       .controlPoints = std::vector<QPointF>{first, first + a * (2 * c), first + a * (2 * c) + n * (2 * c),
                                             first + n * (2 * c)},
       .closed = true});
}

}  // namespace

double angoloLineaGradi(const QuickShapeGeometry& g, bool scatto) {
  if (g.controlPoints.size() < 2) return 0.0;
  const QPointF d = g.controlPoints[1] - g.controlPoints[0];
  double a = std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
  if (scatto) a = std::round(a / 15.0) * 15.0;
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360.0 : a;
}

QuickShapeGeometry formaColDitoGiu(const QuickShapeGeometry& g) {
  const size_t n = g.controlPoints.size();
  switch (g.kind) {
    case K::line:
      return n >= 2 ? snappedLine(g) : g;
    case K::ellipse:
      return n >= 3 ? circleOf(g) : g;
    case K::rect:
      return n == 4 ? squareOf(g) : g;
    default:
      return g;
  }
}

std::vector<double> direzioniGuideSimmetria(const CanvasSymmetryConfig& config) {
  std::vector<double> out;
  if (config.axes < 2) {
    if (config.vertical) out.push_back(config.angle + std::numbers::pi / 2.0);
    if (config.horizontal) out.push_back(config.angle);
    return out;
  }
  for (int i = 0; i < config.axes; ++i) out.push_back(i * std::numbers::pi / config.axes + config.angle);
  return out;
}

QuickShapeGeometry lineaAgganciata(const QuickShapeGeometry& g, QPointF centre,
                                   const std::vector<double>& directions, double radius) {
  if (g.kind != K::line || g.controlPoints.size() < 2 || !(radius > 0)) return g;
  const auto aggancia = [&](QPointF p) {
    if (len(p - centre) <= radius) return centre;
    double best = radius;
    QPointF candidate = p;
    for (double theta : directions) {
      const QPointF axis = unitAt(theta);
      const QPointF foot = centre + axis * dot(p - centre, axis);
      if (len(p - foot) <= best) {
        best = len(p - foot);
        candidate = foot;
      }
    }
    return candidate;
  };
  const QPointF p0 = g.controlPoints[0], p1 = g.controlPoints[1];
  const QPointF s0 = aggancia(p0), s1 = aggancia(p1);
  if ((s0 == p0 && s1 == p1) || len(s1 - s0) < 1e-6) return g;
  std::vector<QPointF> points{s0, s1};
  points.insert(points.end(), g.controlPoints.begin() + 2, g.controlPoints.end());
  return g.copyWith({.controlPoints = points});
}

}  // namespace orv
