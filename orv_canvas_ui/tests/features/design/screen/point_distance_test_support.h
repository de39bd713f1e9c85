#pragma once

// The straight distance between two points, as the editor tests measure it.

#include <QPointF>
#include <cmath>

namespace orv::ui::testing {

inline double distance(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

}  // namespace orv::ui::testing
