#include "orv_design_core/src/painter_rules/barra_del_polso.h"

#include <cmath>
#include <numbers>
#include <numeric>

#include "orv_design_core/src/plane_math.h"

namespace orv {
namespace {

double wrapAngle(double x) {
  return positiveMod(x + std::numbers::pi, 2 * std::numbers::pi) - std::numbers::pi;
}

double direction(QPointF from, QPointF to) {
  return std::atan2(to.y() - from.y(), to.x() - from.x());
}

}  // namespace

double _scartoAssi(double a, double b) {
  const double m = positiveMod(a - b, std::numbers::pi);
  return m > std::numbers::pi / 2 ? m - std::numbers::pi : m;
}

std::optional<double> BarraDelPolso::avanza(QPointF from, QPointF to) {
  const double len = std::hypot(to.x() - from.x(), to.y() - from.y());
  if (!(len >= 1e-9)) return angle_;
  const double dir = direction(from, to);
  if (travelPx_ < 2) {
    travelPx_ += len;
    angle_ = dir;
    points_.assign(1, to);
    lengths_.clear();
    return dir;
  }
  if (points_.empty()) points_.push_back(from);
  points_.push_back(to);
  lengths_.push_back(len);
  double total = std::accumulate(lengths_.begin(), lengths_.end(), 0.0);
  size_t drop = 0;
  while (lengths_.size() - drop >= 2 && total - lengths_[drop] >= 24) total -= lengths_[drop++];
  lengths_.erase(lengths_.begin(), lengths_.begin() + static_cast<long>(drop));
  points_.erase(points_.begin(), points_.begin() + static_cast<long>(std::min(drop, points_.size())));
  if (total < 12) return angle_;
  double turning = 0;
  for (size_t i = 2; i < points_.size(); ++i)
    turning += std::abs(
        wrapAngle(direction(points_[i - 1], points_[i]) - direction(points_[i - 2], points_[i - 1])));
  if (turning > 0.025 * total) return angle_;
  const double current = angle_.value_or(dir);
  const double delta = _scartoAssi(direction(points_.front(), points_.back()), current);
  angle_ = current + delta * std::min(len / 8, 1.0);
  return angle_;
}

std::optional<std::vector<double>> angoliBarraDelTratto(const std::vector<QPointF>& points) {
  const size_t n = points.size();
  if (n < 2) return std::nullopt;
  BarraDelPolso bar;
  std::vector<std::optional<double>> raw(n);
  for (size_t i = 1; i < n; ++i) raw[i] = bar.avanza(points[i - 1], points[i]);
  std::optional<double> latest;
  for (const auto& a : raw)
    if (a) {
      latest = a;
      break;
    }
  if (!latest) return std::nullopt;
  std::vector<double> out;
  out.reserve(n);
  for (const auto& a : raw) {
    if (a) latest = a;
    out.push_back(*latest);
  }
  return out;
}

std::optional<std::vector<double>> angoliBarraDelTratto(const std::vector<StrokePoint>& points) {
  std::vector<QPointF> positions;
  positions.reserve(points.size());
  for (const StrokePoint& p : points) positions.push_back(p.position());
  return angoliBarraDelTratto(positions);
}

}  // namespace orv
