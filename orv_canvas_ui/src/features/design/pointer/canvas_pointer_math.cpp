#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv::ui {

bool canvasPointerIsPenLike(const PointerEvent& event) {
  if (isStylusKind(event.kind)) return true;
  return event.pressure > 0.03 && event.pressure < 0.97;
}

bool canvasPointerClusterMovedCanvas(const std::optional<ViewMatrix>& start, const ViewMatrix& now) {
  if (!start) return false;
  const ViewMatrix& s = *start;
  if (std::abs(now[12] - s[12]) > 6.0 || std::abs(now[13] - s[13]) > 6.0) return true;
  const double scaleStart = std::hypot(s[0], s[1]);
  const double scaleNow = std::hypot(now[0], now[1]);
  if (scaleStart > 1e-6 && std::abs(scaleNow / scaleStart - 1.0) > 0.015) return true;
  double turn = std::atan2(now[1], now[0]) - std::atan2(s[1], s[0]);
  while (turn > std::numbers::pi) turn -= 2.0 * std::numbers::pi;
  while (turn < -std::numbers::pi) turn += 2.0 * std::numbers::pi;
  return std::abs(turn) > 0.01;
}

std::vector<PenSegmentSample> canvasPointerInterpolatePenSegment(QPointF from, QPointF to, double fromAzimuth,
                                                                 double toAzimuth, double fromPressure,
                                                                 double toPressure, double step,
                                                                 double fromTilt, double toTilt) {
  const PenSegmentSample end{toAzimuth, to, toPressure, toTilt};
  const double d = std::hypot(to.x() - from.x(), to.y() - from.y());
  // A non-finite distance or step must not drive the count below.
  if (!(step > 0.0) || !(d >= step) || !std::isfinite(d)) return {end};
  const int n = static_cast<int>(std::min(std::floor(d / step), 24.0));
  std::vector<PenSegmentSample> out;
  out.reserve(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / (n + 1);
    const auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    out.push_back({lerp(fromAzimuth, toAzimuth), QPointF(lerp(from.x(), to.x()), lerp(from.y(), to.y())),
                   lerp(fromPressure, toPressure), lerp(fromTilt, toTilt)});
  }
  out.push_back(end);
  return out;
}

}  // namespace orv::ui
