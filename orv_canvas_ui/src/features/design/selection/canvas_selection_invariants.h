#pragma once

// Which sheet of the scene lies under a point.

#include <QPointF>
#include <QRectF>
#include <optional>
#include <vector>

namespace orv::ui {

// One entry per sheet, none for a sheet that cannot be touched. Later sheets lie above
// earlier ones, so the highest index wins; all four edges count as inside, and empty
// rectangles hold nothing.
std::optional<int> foglioSottoIlPunto(const std::vector<std::optional<QRectF>>& rectangles, QPointF point);

}  // namespace orv::ui
