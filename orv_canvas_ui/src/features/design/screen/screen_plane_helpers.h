#pragma once

// Small plane questions that several editor groups ask: lengths, grips and rectangles.

#include <QPointF>
#include <QRectF>
#include <cmath>

#include "orv_design_core/src/canvas/geometry/handle_type.h"

namespace orv::ui {

inline double distance(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// One of the four corner grips of a transform box.
inline bool isCorner(HandleType h) {
  return h == HandleType::topLeft || h == HandleType::topRight || h == HandleType::bottomLeft ||
         h == HandleType::bottomRight;
}

// The two rectangles share an area wider and taller than zero.
inline bool overlaps(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0 && both.height() > 0;
}

}  // namespace orv::ui
