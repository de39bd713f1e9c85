#include "orv_design_core/src/canvas/geometry/canvas_vector_stroke_width.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/plane_math.h"

namespace orv {

namespace {

double segmentLength(const std::vector<StrokePoint>& points, size_t i) {
  return QLineF(points[i - 1].position(), points[i].position()).length();
}

QPointF mid(QPointF a, QPointF b) {
  return (a + b) / 2.0;
}

}  // namespace

namespace StudioPressureCurve {
double apply(double pressure) {
  const double s = std::isnan(pressure) ? 0.0 : std::clamp(pressure, 0.0, 1.0);
  return 0.22 + 0.78 * smoothstep(s);
}
}  // namespace StudioPressureCurve

double taperFactor(double t, double taperIn, double taperOut) {
  double f = 1.0;
  if (taperIn > 0 && t < taperIn) f = std::min(smoothstep(std::clamp(t / taperIn, 0.0, 1.0)), 1.0);
  if (taperOut > 0 && t > 1 - taperOut) f = std::min(f, smoothstep(std::clamp((1 - t) / taperOut, 0.0, 1.0)));
  return f;
}

double vectorSegmentStrokeWidth(bool pressureWidth, double width, double pressure, double taper, double tilt,
                                double widthScale) {
  const double base = pressureWidth ? width * (0.24 + 0.76 * StudioPressureCurve::apply(pressure)) : width;
  const double w = base * (1 + 0.18 * tilt) * taper * widthScale;
  return std::isnan(w) ? 0.3 : std::clamp(w, 0.3, 240.0);
}

VectorTapers vectorTapers(bool pressureWidth) {
  return pressureWidth ? VectorTapers{0.1, 0.14} : VectorTapers{0, 0};
}

double vectorLiveStrokeWidth(const DrawStroke& s) {
  const auto& pts = s.points;
  if (pts.empty()) return 0.3;
  if (pts.size() == 1) {
    return vectorSegmentStrokeWidth(s.pressureWidth, s.width, pts[0].pressure(), 1, pts[0].tilt(),
                                    s.widthScale);
  }
  double total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += segmentLength(pts, i);
  const VectorTapers tapers = vectorTapers(s.pressureWidth);
  auto widthOf = [&](size_t i, double taper) {
    return vectorSegmentStrokeWidth(s.pressureWidth, s.width, (pts[i - 1].pressure() + pts[i].pressure()) / 2,
                                    taper, (pts[i - 1].tilt() + pts[i].tilt()) / 2, s.widthScale);
  };
  if (total < 0.000001) {
    double sum = 0;
    for (size_t i = 1; i < pts.size(); ++i) sum += widthOf(i, 1.0);
    return sum / double(pts.size() - 1);
  }
  double weighted = 0, run = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const double len = segmentLength(pts, i);
    const double t = (run + len / 2) / total;
    weighted += widthOf(i, taperFactor(t, tapers.in, tapers.out)) * len;
    run += len;
  }
  return std::clamp(weighted / total, 0.3, 240.0);
}

QPainterPath smoothPath(const std::vector<QPointF>& p, double smoothness) {
  QPainterPath path;
  if (p.empty()) return path;
  path.moveTo(p[0]);
  if (p.size() == 1) return path;
  if (p.size() == 2 || smoothness <= 0.001) {
    for (size_t i = 1; i < p.size(); ++i) path.lineTo(p[i]);
    return path;
  }
  const double k = (1 - smoothness) / 6;
  const size_t n = p.size();
  for (size_t i = 0; i + 1 < n; ++i) {
    const QPointF p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1];
    const QPointF p3 = p[std::min(i + 2, n - 1)];
    path.cubicTo(p1 + (p2 - p0) * k, p2 - (p3 - p1) * k, p2);
  }
  return path;
}

QPainterPath smoothPath(const std::vector<StrokePoint>& points, double smoothness) {
  std::vector<QPointF> positions;
  positions.reserve(points.size());
  for (const StrokePoint& p : points) positions.push_back(p.position());
  return smoothPath(positions, smoothness);
}

quint32 strokeInk(const DrawStroke& stroke) {
  const double alpha = double(stroke.color >> 24) / 255.0 * stroke.opacityScale;
  const double clamped = std::isnan(alpha) ? 0.02 : std::clamp(alpha, 0.02, 1.0);
  return (stroke.color & 0x00FFFFFFu) | (quint32(std::lround(clamped * 255.0)) << 24);
}

QPainterPath smoothedSegment(const std::vector<StrokePoint>& pts, size_t i) {
  const PenPiece curve = segmentPiece(pts, i, true);
  QPainterPath piece(curve.from);
  piece.quadTo(curve.pull, curve.to);
  return piece;
}

PenPiece segmentPiece(const std::vector<StrokePoint>& pts, size_t i, bool smoothed) {
  PenPiece piece;
  if (!smoothed) {
    piece.from = pts[i - 1].position();
    piece.to = pts[i].position();
    piece.pull = mid(piece.from, piece.to);
    return piece;
  }
  piece.from = i == 1 ? pts[0].position() : mid(pts[i - 2].position(), pts[i - 1].position());
  piece.pull = pts[i - 1].position();
  piece.to = mid(pts[i - 1].position(), pts[i].position());
  return piece;
}

}  // namespace orv
