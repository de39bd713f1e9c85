#include "orv_design_core/src/canvas/geometry/prospettiva_guide.h"

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// Far more lines than any screen can show: beyond this the spacing is too fine to be a
// guide, and the list would only exhaust memory.
constexpr double kMaxLinesEachSide = 10000;

}  // namespace

std::vector<GuideSegment> parallele(QSizeF canvas, double angle, double spacing) {
  if (!std::isfinite(spacing) || spacing <= 0.0 || !std::isfinite(angle)) return {};
  const QPointF u(std::cos(angle), std::sin(angle));
  const QPointF n(-std::sin(angle), std::cos(angle));
  const QPointF c(canvas.width() / 2.0, canvas.height() / 2.0);
  const double d = std::hypot(canvas.width(), canvas.height()) / 2.0;
  const double wanted = std::ceil(d / spacing);
  if (!std::isfinite(wanted) || wanted > kMaxLinesEachSide) return {};
  const int m = static_cast<int>(wanted);
  std::vector<GuideSegment> out;
  out.reserve(static_cast<size_t>(2 * m + 1));
  for (int i = -m; i <= m; ++i) {
    const QPointF base = c + n * (i * spacing);
    out.emplace_back(base - u * d, base + u * d);
  }
  return out;
}

std::vector<GuideSegment> fascioDelPunto(QPointF vanishingPoint, QSizeF canvas) {
  const double reach = 3.0 * (canvas.width() + canvas.height());
  std::vector<GuideSegment> out;
  out.reserve(24);
  for (int i = 0; i < 24; ++i) {
    const double a = i * 2.0 * std::numbers::pi / 24.0;
    out.emplace_back(vanishingPoint, vanishingPoint + QPointF(std::cos(a), std::sin(a)) * reach);
  }
  return out;
}

QPointF sullaGuida(QPointF origin, QPointF point, double angle) {
  const QPointF u(std::cos(angle), std::sin(angle));
  const QPointF d = point - origin;
  return origin + u * (d.x() * u.x() + d.y() * u.y());
}

}  // namespace orv
