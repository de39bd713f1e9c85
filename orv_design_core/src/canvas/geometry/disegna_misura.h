#pragma once

// A dimension line: straight or along a path, a tick and a dot at each end, and an
// optional label in a white pill on the line's upper side.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/surface/canvas.h"

namespace orv {

void disegnaMisura(Canvas& canvas, const std::vector<QPointF>& points, uint32_t color,
                   const std::optional<QString>& label, double width);

}  // namespace orv
