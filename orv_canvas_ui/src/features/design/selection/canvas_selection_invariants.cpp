#include "orv_canvas_ui/src/features/design/selection/canvas_selection_invariants.h"

namespace orv::ui {

std::optional<int> foglioSottoIlPunto(const std::vector<std::optional<QRectF>>& rectangles, QPointF point) {
  for (int i = static_cast<int>(rectangles.size()) - 1; i >= 0; --i) {
    const std::optional<QRectF>& r = rectangles[static_cast<std::size_t>(i)];
    if (!r || !(r->left() < r->right()) || !(r->top() < r->bottom())) continue;
    if (point.x() >= r->left() && point.x() <= r->right() && point.y() >= r->top() &&
        point.y() <= r->bottom())
      return i;
  }
  return std::nullopt;
}

}  // namespace orv::ui
