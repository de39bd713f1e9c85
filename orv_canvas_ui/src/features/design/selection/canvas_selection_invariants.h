#pragma once

// Which sheet of the scene lies under a point, and whether a tap or an area may pick only
// the active layer's objects.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

namespace orv::ui {

enum class CanvasSelectionScope { activeLayerOnly, anyLayer };

// "CanvasSelectionScope." and the value's name.
QString canvasSelectionScopeText(CanvasSelectionScope scope);

// activeLayerOnly when the area, its corners in any order, lies inside the bounds with every
// edge counted as inside; anyLayer without bounds or with empty ones.
CanvasSelectionScope selectionScopeForArea(const QRectF& area, const std::optional<QRectF>& bounds);
// The same test for a point: one on the edge of the bounds is inside.
CanvasSelectionScope selectionScopeForPoint(const std::optional<QRectF>& bounds, QPointF point);

// One entry per sheet, none for a sheet that cannot be touched. Later sheets lie above
// earlier ones, so the highest index wins; all four edges count as inside, and empty
// rectangles hold nothing.
std::optional<int> foglioSottoIlPunto(const std::vector<std::optional<QRectF>>& rectangles, QPointF point);

}  // namespace orv::ui
