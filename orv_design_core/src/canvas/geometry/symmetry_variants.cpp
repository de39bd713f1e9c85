#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// Turning about a centre with the cosine and sine computed once per copy.
struct Turn {
  double cx, cy, c, s;
  Turn(double cx, double cy, double angle) : cx(cx), cy(cy), c(std::cos(angle)), s(std::sin(angle)) {}
  QPointF operator()(QPointF p) const {
    const double dx = p.x() - cx;
    const double dy = p.y() - cy;
    return {cx + dx * c - dy * s, cy + dx * s + dy * c};
  }
};

struct Mirror {
  QPointF centre;
  bool vertical;
  double theta, c, s;
  Mirror(QPointF centre, bool vertical, double theta)
      : centre(centre), vertical(vertical), theta(theta), c(std::cos(theta)), s(std::sin(theta)) {}
  QPointF operator()(QPointF p) const {
    const double dx = p.x() - centre.x();
    const double dy = p.y() - centre.y();
    // Into the axis frame (turn by −θ), flip one coordinate, turn back.
    double x = dx * c + dy * s;
    double y = -dx * s + dy * c;
    if (vertical) {
      x = -x;
    } else {
      y = -y;
    }
    return {centre.x() + x * c - y * s, centre.y() + x * s + y * c};
  }
  double direction(double a) const { return mirrorSymmetryDirection(a, vertical, theta); }
  MachineDot operator()(const MachineDot& dot) const {
    MachineDot out = dot;
    out.position = (*this)(dot.position);
    out.da = direction(dot.da);
    return out;
  }
};

DrawStrokePtr withPoints(const DrawStroke& stroke, std::vector<StrokePoint> points) {
  return stroke.copyWith({.points = std::move(points)});
}

MachineStrokePtr withDots(const MachineStroke& stroke, std::vector<MachineDot> dots) {
  return std::make_shared<MachineStroke>(std::move(dots), stroke.ink);
}

template <typename Ptr, typename MirrorFn, typename TurnFn>
std::vector<Ptr> variants(const Ptr& stroke, const CanvasSymmetryConfig& config, MirrorFn mirror,
                          TurnFn turn) {
  std::vector<Ptr> out{stroke};
  const int n = config.axes;
  if (n >= 2) {
    for (int i = 1; i < n; ++i) out.push_back(turn(*stroke, i * 2.0 * std::numbers::pi / n));
    if (config.mandala) {
      const Ptr mirrored = mirror(*stroke, false);
      out.push_back(mirrored);
      for (int j = 1; j < n; ++j) out.push_back(turn(*mirrored, j * 2.0 * std::numbers::pi / n));
    }
    return out;
  }
  if (config.vertical) {
    const size_t count = out.size();
    for (size_t i = 0; i < count; ++i) out.push_back(mirror(*out[i], true));
  }
  if (config.horizontal) {
    const size_t count = out.size();
    for (size_t i = 0; i < count; ++i) out.push_back(mirror(*out[i], false));
  }
  return out;
}

}  // namespace

QPointF mirrorSymmetryPoint(QPointF p, QPointF centre, bool vertical, double theta) {
  return Mirror(centre, vertical, theta)(p);
}

double mirrorSymmetryDirection(double direction, bool vertical, double theta) {
  const double axis = vertical ? theta + std::numbers::pi / 2.0 : theta;
  return 2.0 * axis - direction;
}

DrawStrokePtr mirrorStrokeAcrossAxis(const DrawStroke& stroke, QPointF centre, bool vertical, double theta) {
  const Mirror m(centre, vertical, theta);
  std::vector<StrokePoint> points;
  points.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points)
    points.push_back(p.spostato(m(p.position()), m.direction(p.azimuth())));
  return withPoints(stroke, std::move(points));
}

MachineDot mirrorMachineDot(const MachineDot& dot, QPointF centre, bool vertical, double theta) {
  return Mirror(centre, vertical, theta)(dot);
}

MachineStrokePtr mirrorMachineStrokeAcrossAxis(const MachineStroke& stroke, QPointF centre, bool vertical,
                                               double theta) {
  const Mirror m(centre, vertical, theta);
  std::vector<MachineDot> dots;
  dots.reserve(stroke.dots.size());
  for (const MachineDot& d : stroke.dots) dots.push_back(m(d));
  return withDots(stroke, std::move(dots));
}

DrawStrokePtr rotateStrokeAround(const DrawStroke& stroke, double cx, double cy, double angle) {
  const Turn t(cx, cy, angle);
  std::vector<StrokePoint> points;
  points.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points)
    points.push_back(p.spostato(t(p.position()), p.azimuth() + angle));
  return withPoints(stroke, std::move(points));
}

MachineStrokePtr rotateMachineStrokeAround(const MachineStroke& stroke, double cx, double cy, double angle) {
  const Turn t(cx, cy, angle);
  std::vector<MachineDot> dots;
  dots.reserve(stroke.dots.size());
  for (const MachineDot& d : stroke.dots) {
    MachineDot out = d;
    out.position = t(d.position);
    out.da = d.da + angle;
    dots.push_back(out);
  }
  return withDots(stroke, std::move(dots));
}

std::vector<DrawStrokePtr> symmetryStrokeVariants(const DrawStrokePtr& stroke,
                                                  const CanvasSymmetryConfig& config) {
  const QPointF c = config.center;
  return variants(
      stroke, config,
      [&](const DrawStroke& s, bool v) { return mirrorStrokeAcrossAxis(s, c, v, config.angle); },
      [&](const DrawStroke& s, double a) { return rotateStrokeAround(s, c.x(), c.y(), a); });
}

std::vector<MachineStrokePtr> symmetryMachineVariants(const MachineStrokePtr& stroke,
                                                      const CanvasSymmetryConfig& config) {
  const QPointF c = config.center;
  return variants(
      stroke, config,
      [&](const MachineStroke& s, bool v) { return mirrorMachineStrokeAcrossAxis(s, c, v, config.angle); },
      [&](const MachineStroke& s, double a) { return rotateMachineStrokeAround(s, c.x(), c.y(), a); });
}

int gradiGiroSimmetria(double angle) {
  const double degrees = std::round(angle * 180.0 / std::numbers::pi);
  if (!std::isfinite(degrees)) return 0;
  const long long whole = static_cast<long long>(std::fmod(degrees, 360.0));
  return static_cast<int>(((whole % 360) + 360) % 360);
}

double giroSimmetriaAScatti(double angle) {
  constexpr double kStep = 0.2617993877991494;
  constexpr double kCatch = 0.06981317007977318;
  const double snapped = std::round(angle / kStep) * kStep;
  return std::abs(angle - snapped) <= kCatch ? snapped : angle;
}

}  // namespace orv
