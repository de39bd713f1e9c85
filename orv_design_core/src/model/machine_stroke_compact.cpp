#include "orv_design_core/src/model/machine_stroke_compact.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

bool isMachineStroke(const DrawStroke& s) {
  return s.brushId && s.brushId->startsWith(QLatin1String("machine."));
}

DrawStrokePtr thinned(const DrawStroke& s, int maxPoints) {
  DrawStroke::Modifiche m;
  m.points = MachineStrokeCompact::decimatePoints(s.points, maxPoints);
  return s.copyWith(m);
}

}  // namespace

std::vector<DrawStrokePtr> MachineStrokeCompact::strokesForBake(const std::vector<DrawStrokePtr>& strokes) {
  std::vector<DrawStrokePtr> out;
  out.reserve(strokes.size());
  for (const DrawStrokePtr& s : strokes) {
    if (s && isMachineStroke(*s) && s->points.size() > size_t(kMaxPointsForBake))
      out.push_back(thinned(*s, kMaxPointsForBake));
    else
      out.push_back(s);
  }
  return out;
}

DrawStrokePtr MachineStrokeCompact::compactStroke(const DrawStrokePtr& stroke, int maxPoints) {
  if (!stroke || static_cast<long>(stroke->points.size()) <= maxPoints) return stroke;
  return thinned(*stroke, maxPoints);
}

std::vector<StrokePoint> MachineStrokeCompact::decimatePoints(const std::vector<StrokePoint>& points,
                                                              int maxCount) {
  const long N = static_cast<long>(points.size());
  if (maxCount >= N || N == 0) return points;
  if (maxCount < 2) return {points.front(), points.back()};
  std::vector<StrokePoint> out;
  out.reserve(static_cast<size_t>(maxCount));
  out.push_back(points.front());
  const double step = double(N - 1) / (maxCount - 1);
  for (int i = 1; i <= maxCount - 2; ++i)
    out.push_back(points[static_cast<size_t>(std::clamp(std::lround(step * i), 0L, N - 1))]);
  out.push_back(points.back());
  return out;
}

}  // namespace orv
