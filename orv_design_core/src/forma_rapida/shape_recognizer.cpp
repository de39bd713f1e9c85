#include "orv_design_core/src/forma_rapida/shape_recognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "orv_design_core/src/forma_rapida/riconosci.h"
#include "orv_design_core/src/forma_rapida/tratto_pulito.h"
#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A sampling count is kept finite whatever the step: a degenerate step must not exhaust
// memory.
constexpr double kMaxSamples = 1 << 20;

double usableStep(double step) {
  return std::isfinite(step) ? std::max(step, 1e-6) : 1e-6;
}

int sampleCount(double wanted, int minimum) {
  if (!std::isfinite(wanted)) return minimum;
  return static_cast<int>(std::clamp(std::ceil(wanted), static_cast<double>(minimum), kMaxSamples));
}

QPointF lerpOn(QPointF x, QPointF y, double ta, double tb, double t) {
  const double span = tb - ta;
  return x * ((tb - t) / span) + y * ((t - ta) / span);
}

double ellipsePerimeter(double a, double b) {
  const double h = (a - b) * (a - b) / std::max((a + b) * (a + b), 1e-9);
  return std::numbers::pi * (a + b) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h)));
}

// The box around the points in a frame turned by phi.
RotatedRectFit boxAt(const std::vector<QPointF>& points, double phi) {
  const double c = std::cos(-phi), s = std::sin(-phi);
  constexpr double kInf = std::numeric_limits<double>::infinity();
  double minU = kInf, maxU = -kInf, minV = kInf, maxV = -kInf;
  for (QPointF p : points) {
    const double u = p.x() * c - p.y() * s;
    const double v = p.x() * s + p.y() * c;
    minU = std::min(minU, u);
    maxU = std::max(maxU, u);
    minV = std::min(minV, v);
    maxV = std::max(maxV, v);
  }
  const double bc = std::cos(phi), bs = std::sin(phi);
  const auto back = [&](double u, double v) { return QPointF(u * bc - v * bs, u * bs + v * bc); };
  RotatedRectFit fit;
  fit.corners = {back(minU, minV), back(maxU, minV), back(maxU, maxV), back(minU, maxV)};
  fit.width = maxU - minU;
  fit.height = maxV - minV;
  fit.area = fit.width * fit.height;
  return fit;
}

}  // namespace

QuickShapeGeometry ShapeRecognizer::recognize(const std::vector<QPointF>& points, double strength,
                                              RecognizeOptions options) {
  return riconosciFormaRapida(points, options.fermaPx, strength, options.strokeWidth);
}

double ShapeRecognizer::_polygonArea(const std::vector<QPointF>& p) {
  return _area(p);
}

std::optional<RotatedRectFit> ShapeRecognizer::fitRotatedRect(const std::vector<QPointF>& points,
                                                              double minimumFill) {
  if (points.size() < 3) return std::nullopt;
  const double polygonArea = _polygonArea(points);
  if (polygonArea < 1e-6) return std::nullopt;
  const double quarter = std::numbers::pi / 2.0;
  std::optional<RotatedRectFit> best;
  for (size_t i = 0; i < points.size(); ++i) {
    const QPointF d = points[(i + 1) % points.size()] - points[i];
    if (len(d) < 1e-6) continue;
    double phi = std::fmod(std::atan2(d.y(), d.x()), quarter);
    if (std::abs(phi) < 0.105 || std::abs(std::abs(phi) - quarter) < 0.105) phi = 0.0;
    RotatedRectFit box = boxAt(points, phi);
    if (!best || box.area < best->area) best = std::move(box);
  }
  if (!best || best->area < 1e-6 || polygonArea / best->area < minimumFill) return std::nullopt;
  return best;
}

std::vector<QPointF> ShapeRecognizer::_lineSamples(QPointF a, QPointF b, double step) {
  const double length = len(b - a);
  if (length < step) return {a, b};
  const int n = sampleCount(length / usableStep(step), 2);
  std::vector<QPointF> out;
  out.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) out.push_back(a + (b - a) * (static_cast<double>(i) / n));
  return out;
}

std::optional<CerchioPerTrePunti> ShapeRecognizer::cerchioPerTrePunti(QPointF a, QPointF b, QPointF c) {
  const double longest = std::max({len(b - a), len(c - b), len(c - a)});
  const double e = 2.0 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
  if (!(longest > 1e-12) || !(std::abs(e) > 1e-9 * longest * longest)) return std::nullopt;
  const auto sq = [](QPointF p) { return p.x() * p.x() + p.y() * p.y(); };
  const QPointF centre(((b.y() - c.y()) * sq(a) + (c.y() - a.y()) * sq(b) + (a.y() - b.y()) * sq(c)) / e,
                       (sq(a) * (c.x() - b.x()) + sq(b) * (a.x() - c.x()) + sq(c) * (b.x() - a.x())) / e);
  return CerchioPerTrePunti{centre, len(a - centre)};
}

std::vector<QPointF> ShapeRecognizer::puntiDellArco(QPointF a, QPointF b, QPointF c, double step) {
  const std::optional<CerchioPerTrePunti> circle = cerchioPerTrePunti(a, b, c);
  if (!circle) {
    std::vector<QPointF> out = _lineSamples(a, b, step);
    const std::vector<QPointF> second = _lineSamples(b, c, step);
    out.insert(out.end(), second.begin() + 1, second.end());
    return out;
  }
  const auto angleOf = [&](QPointF p) {
    return std::atan2(p.y() - circle->centre.y(), p.x() - circle->centre.x());
  };
  const auto wrap = [](double x) {
    double m = std::fmod(x, kTwoPi);
    return m < 0.0 ? m + kTwoPi : m;
  };
  const double a0 = angleOf(a);
  double sweep = wrap(angleOf(c) - a0);
  const double mid = wrap(angleOf(b) - a0);
  if (mid > sweep) sweep -= kTwoPi;
  const int n = sampleCount(std::abs(sweep) * circle->radius / usableStep(step), 8);
  std::vector<QPointF> out;
  out.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double t = a0 + i * sweep / n;
    out.push_back(circle->centre + QPointF(std::cos(t), std::sin(t)) * circle->radius);
  }
  return out;
}

std::vector<QPointF> ShapeRecognizer::puntiDellaCurva(const std::vector<QPointF>& p, bool closed,
                                                      double step) {
  const int count = static_cast<int>(p.size());
  if (count == 2) return _lineSamples(p[0], p[1], step);
  if (count < 2) return p;
  const double s = usableStep(step);
  const auto prendi = [&](int i) -> QPointF {
    if (closed) return p[static_cast<size_t>(((i % count) + count) % count)];
    if (i == -1) return p[0] * 2.0 - p[1];
    if (i == count) return p[count - 1] * 2.0 - p[count - 2];
    return p[static_cast<size_t>(i)];
  };
  std::vector<QPointF> out;
  const int segments = closed ? count : count - 1;
  for (int i = 0; i < segments; ++i) {
    const QPointF p0 = prendi(i - 1), p1 = prendi(i), p2 = prendi(i + 1), p3 = prendi(i + 2);
    const double t0 = 0.0;
    const double t1 = t0 + std::max(std::sqrt(len(p1 - p0)), 1e-6);
    const double t2 = t1 + std::max(std::sqrt(len(p2 - p1)), 1e-6);
    const double t3 = t2 + std::max(std::sqrt(len(p3 - p2)), 1e-6);
    const int n = sampleCount(len(p2 - p1) / s, 2);
    for (int j = 0; j < n; ++j) {
      const double t = t1 + j * (t2 - t1) / n;
      const QPointF a1 = lerpOn(p0, p1, t0, t1, t);
      const QPointF a2 = lerpOn(p1, p2, t1, t2, t);
      const QPointF a3 = lerpOn(p2, p3, t2, t3, t);
      const QPointF b1 = lerpOn(a1, a2, t0, t2, t);
      const QPointF b2 = lerpOn(a2, a3, t1, t3, t);
      out.push_back(lerpOn(b1, b2, t1, t2, t));
    }
  }
  if (!closed) out.push_back(p.back());
  return out;
}

std::vector<QPointF> ShapeRecognizer::sampleStrokePoints(const QuickShapeGeometry& geometry, double step) {
  const std::vector<QPointF>& cp = geometry.controlPoints;
  // A step that is not a positive number has no sampling; the outline stays as given.
  if (!(step > 0) || !std::isfinite(step)) return cp;
  switch (geometry.kind) {
    case QuickShapeKind::line:
      if (cp.size() < 2) return cp;
      return _lineSamples(cp[0], cp[1], step);
    case QuickShapeKind::circle: {
      if (cp.size() < 2) return cp;
      const double r = len(cp[1] - cp[0]);
      const int n = sampleCount(kTwoPi * r / usableStep(step), 12);
      std::vector<QPointF> out;
      out.reserve(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        out.push_back(cp[0] + QPointF(std::cos(a), std::sin(a)) * r);
      }
      return out;
    }
    case QuickShapeKind::ellipse: {
      if (cp.size() < 3) return cp;
      const QPointF u = cp[1] - cp[0];
      const QPointF v = cp[2] - cp[0];
      const int n = sampleCount(ellipsePerimeter(len(u), len(v)) / usableStep(step), 16);
      std::vector<QPointF> out;
      out.reserve(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * i / n;
        out.push_back(cp[0] + u * std::cos(a) + v * std::sin(a));
      }
      return out;
    }
    case QuickShapeKind::rect:
    case QuickShapeKind::square:
    case QuickShapeKind::triangle:
    case QuickShapeKind::polygon: {
      if (cp.size() < 2) return cp;
      std::vector<QPointF> out;
      const size_t sides = geometry.closed ? cp.size() : cp.size() - 1;
      for (size_t i = 0; i < sides; ++i) {
        const std::vector<QPointF> side = _lineSamples(cp[i], cp[(i + 1) % cp.size()], step);
        out.insert(out.end(), side.begin(), side.end());
      }
      return out;
    }
    case QuickShapeKind::polyline: {
      std::vector<QPointF> out = cp;
      if (geometry.closed && cp.size() >= 3) out.push_back(cp.front());
      return out;
    }
    case QuickShapeKind::arc:
      if (cp.size() < 3) return cp;
      return puntiDellArco(cp[0], cp[1], cp[2], step);
    case QuickShapeKind::curve:
      return puntiDellaCurva(cp, geometry.closed, step);
  }
  return cp;
}

}  // namespace orv
