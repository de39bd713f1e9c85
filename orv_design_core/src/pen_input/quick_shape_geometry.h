#pragma once

// A recognised quick shape: its kind, the control points that define it, the pen width it
// was drawn with and whether its outline returns to the start.

#include <QPointF>
#include <optional>
#include <vector>

namespace orv {

enum class QuickShapeKind { line, circle, ellipse, rect, square, triangle, polygon, polyline, arc, curve };

struct QuickShapeGeometry {
  QuickShapeKind kind = QuickShapeKind::line;
  std::vector<QPointF> controlPoints;
  double strokeWidth = 2.5;
  bool closed = false;

  struct Modifiche {
    std::optional<QuickShapeKind> kind = std::nullopt;
    std::optional<std::vector<QPointF>> controlPoints = std::nullopt;
    std::optional<bool> closed = std::nullopt;
  };
  QuickShapeGeometry copyWith(const Modifiche& m) const {
    return {m.kind.value_or(kind), m.controlPoints.value_or(controlPoints), strokeWidth,
            m.closed.value_or(closed)};
  }
  friend bool operator==(const QuickShapeGeometry&, const QuickShapeGeometry&) = default;
};

}  // namespace orv
