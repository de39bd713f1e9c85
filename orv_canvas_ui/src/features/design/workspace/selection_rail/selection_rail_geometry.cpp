#include "orv_canvas_ui/src/features/design/workspace/selection_rail/selection_rail_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

bool valid(std::optional<double> v) {
  return v && std::isfinite(*v) && *v > 0;
}

// A box too small for the rail leaves the coordinate where it was.
double nudgeInside(double v, double lo, double hi) {
  return hi > lo ? std::clamp(v, lo, hi) : v;
}

double heightFor(std::optional<double> selectionHeight, QSizeF canvas, std::optional<double> naturalHeight,
                 double zoom) {
  if (!valid(zoom)) zoom = 1;
  if (!valid(selectionHeight)) return 340;
  const double target = *selectionHeight * zoom * 0.9;
  const double maxH = canvas.height() > 0 ? canvas.height() * 0.85 : target;
  const double minH = valid(naturalHeight) ? std::max(*naturalHeight * 0.75, 150.0) : 150.0;
  return maxH <= minH ? maxH : std::clamp(target, minH, maxH);
}

}  // namespace

double railWidthRatio(int actions, bool secondCard, bool editCard, bool cardOpen) {
  const double width = 72 + (secondCard ? 78 : 0) + (editCard ? 216 : cardOpen ? 208 : 0);
  return width / railNaturalHeight(actions);
}

double railScale(double height, double naturalHeight) {
  return std::max(height / naturalHeight, 0.75);
}

SelectionRailGeometry SelectionRailGeometry::compute(std::optional<double> naturalHeight, QPointF anchor,
                                                     bool editCardOpen, std::optional<double> widthRatio,
                                                     std::optional<double> selectionHeight,
                                                     QPointF canvasOrigin, double zoom, QSizeF canvasSize) {
  const double height = heightFor(selectionHeight, canvasSize, naturalHeight, zoom);
  const double ratio = valid(widthRatio) ? *widthRatio : 0.25 + (editCardOpen ? 0.45 : 0);
  const double left = nudgeInside(anchor.x(), canvasOrigin.x() + 8,
                                  canvasOrigin.x() + canvasSize.width() - ratio * height - 66);
  const double top = nudgeInside(anchor.y(), canvasOrigin.y() + height / 2 + 8,
                                 canvasOrigin.y() + canvasSize.height() - height / 2 - 8);
  return {left, top, height};
}

}  // namespace orv::ui
