#include "orv_design_core/src/pen_input/quick_shape_hold.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

HoldBox grown(HoldBox b, QPointF p) {
  return {std::min(b.minX, p.x()), std::min(b.minY, p.y()), std::max(b.maxX, p.x()), std::max(b.maxY, p.y())};
}

HoldBox pointBox(QPointF p) {
  return {p.x(), p.y(), p.x(), p.y()};
}

double side(const HoldBox& b) {
  return std::max(b.maxX - b.minX, b.maxY - b.minY);
}

}  // namespace

void QuickShapeHoldTracker::_riparti(std::int64_t nowUs, QPointF point, int count) {
  windowBox = pointBox(point);
  windowStart = nowUs;
  pointsBeforePause = count;
}

void QuickShapeHoldTracker::muovi(std::int64_t nowUs, QPointF point, int count, double scale) {
  if (!std::isfinite(point.x()) || !std::isfinite(point.y())) return;
  viewScale = std::isfinite(scale) && scale > 0.000001 ? scale : 1.0;
  if (!started) {
    started = true;
    strokeBox = pointBox(point);
    _riparti(nowUs, point, count);
    return;
  }
  strokeBox = grown(strokeBox, point);
  if (held) {
    const QPointF d = point - *anchor;
    if (std::hypot(d.x(), d.y()) * viewScale > cancelPx) {
      held = false;
      anchor.reset();
      _riparti(nowUs, point, count);
    }
    return;
  }
  const HoldBox b = grown(windowBox, point);
  if (side(b) * viewScale > windowPx) {
    _riparti(nowUs, point, count);
  } else {
    windowBox = b;
  }
}

bool QuickShapeHoldTracker::tick(std::int64_t nowUs) {
  if (held) return true;
  if (!started || !windowStart) return false;
  if (side(strokeBox) * viewScale < minStrokePx) return false;
  if ((nowUs - *windowStart) / 1000 < holdMs) return false;
  held = true;
  anchor = QPointF((windowBox.minX + windowBox.maxX) / 2.0, (windowBox.minY + windowBox.maxY) / 2.0);
  return true;
}

void QuickShapeHoldTracker::reset() {
  windowStart.reset();
  anchor.reset();
  held = false;
  started = false;
  pointsBeforePause = 0;
}

}  // namespace orv
