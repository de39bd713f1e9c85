#include "orv_canvas_ui/src/features/design/selection/canvas_selection_invariants.h"

#include <algorithm>

namespace orv::ui {
namespace {

// Left below right and top below bottom; a NaN edge makes it empty too.
bool notEmpty(const QRectF& r) {
  return r.left() < r.right() && r.top() < r.bottom();
}

bool holds(const QRectF& r, QPointF p) {
  return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

}  // namespace

QString canvasSelectionScopeText(CanvasSelectionScope scope) {
  return scope == CanvasSelectionScope::activeLayerOnly
             ? QStringLiteral("CanvasSelectionScope.activeLayerOnly")
             : QStringLiteral("CanvasSelectionScope.anyLayer");
}

CanvasSelectionScope selectionScopeForArea(const QRectF& area, const std::optional<QRectF>& bounds) {
  if (!bounds || !notEmpty(*bounds)) return CanvasSelectionScope::anyLayer;
  // Not QRectF::normalized: its corners are the raw edges, which the test below compares.
  const double x1 = area.left();
  const double x2 = area.right();
  const double y1 = area.top();
  const double y2 = area.bottom();
  const QPointF low(std::min(x1, x2), std::min(y1, y2));
  const QPointF high(std::max(x1, x2), std::max(y1, y2));
  return holds(*bounds, low) && holds(*bounds, high) ? CanvasSelectionScope::activeLayerOnly
                                                     : CanvasSelectionScope::anyLayer;
}

CanvasSelectionScope selectionScopeForPoint(const std::optional<QRectF>& bounds, QPointF point) {
  return selectionScopeForArea(QRectF(point, point), bounds);
}

std::optional<int> foglioSottoIlPunto(const std::vector<std::optional<QRectF>>& rectangles, QPointF point) {
  for (int i = static_cast<int>(rectangles.size()) - 1; i >= 0; --i) {
    const std::optional<QRectF>& r = rectangles[static_cast<std::size_t>(i)];
    if (r && notEmpty(*r) && holds(*r, point)) return i;
  }
  return std::nullopt;
}

}  // namespace orv::ui
