#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"

#include <algorithm>

namespace orv {

bool isSecchielloStroke(const DrawStroke& stroke) {
  return stroke.brushId && *stroke.brushId == QLatin1String(kSecchielloBrushId);
}

std::vector<StrokePoint> puntiDelSecchiello(const std::vector<std::vector<QPointF>>& contours,
                                            const std::optional<Ricolora>& ricolora) {
  std::vector<StrokePoint> out;
  for (const auto& contour : contours) {
    if (contour.size() < 3) continue;
    if (!out.empty()) {
      out.emplace_back(out.back().position(), -1.0);
    } else if (ricolora) {
      for (double pressure : pressioniRicolora(*ricolora)) out.emplace_back(contour.front(), pressure);
    }
    for (const QPointF& p : contour) out.emplace_back(p, 1.0);
  }
  return out;
}

std::vector<std::vector<QPointF>> contorniDelSecchiello(const std::vector<StrokePoint>& points) {
  std::vector<std::vector<QPointF>> result;
  std::vector<QPointF> current;
  for (const StrokePoint& p : points) {
    // A NaN pressure is not negative, so it is a vertex.
    if (!(p.pressure() < 0)) {
      current.push_back(p.position());
      continue;
    }
    if (current.size() >= 3) result.push_back(std::move(current));
    current.clear();
  }
  if (current.size() >= 3) result.push_back(std::move(current));
  return result;
}

QPainterPath pathDelSecchiello(const DrawStroke& stroke) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const auto& contour : contorniDelSecchiello(stroke.points)) {
    path.moveTo(contour.front());
    for (size_t i = 1; i < contour.size(); ++i) path.lineTo(contour[i]);
    path.closeSubpath();
  }
  return path;
}

std::optional<Ricolora> ricoloraDelSecchiello(const DrawStroke& stroke) {
  if (!isSecchielloStroke(stroke)) return std::nullopt;
  std::vector<double> pressures;
  pressures.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points) pressures.push_back(p.pressure());
  return ricoloraDaPressioni(pressures);
}

std::vector<DrawStrokePtr> ordineDelMotore(const std::vector<DrawStrokePtr>& strokes) {
  const bool anyBucket = std::any_of(strokes.begin(), strokes.end(),
                                     [](const DrawStrokePtr& s) { return s && isSecchielloStroke(*s); });
  if (!anyBucket) return strokes;
  std::vector<DrawStrokePtr> plain, recolouring, others;
  for (const DrawStrokePtr& s : strokes) {
    if (!s || !isSecchielloStroke(*s)) {
      others.push_back(s);
    } else if (ricoloraDelSecchiello(*s)) {
      recolouring.push_back(s);
    } else {
      plain.push_back(s);
    }
  }
  std::vector<DrawStrokePtr> out(plain.rbegin(), plain.rend());
  out.insert(out.end(), recolouring.begin(), recolouring.end());
  out.insert(out.end(), others.begin(), others.end());
  return out;
}

}  // namespace orv
