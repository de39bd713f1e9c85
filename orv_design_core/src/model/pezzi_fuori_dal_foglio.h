#pragma once

// The parts of an eraser stroke that leave the sheet, cut exactly at its edge, so they can
// be carried onto the sheet underneath; and the bounds of stroke samples.

#include <QPointF>
#include <QRectF>
#include <optional>
#include <utility>
#include <vector>

#include "orv_design_core/src/model/stroke_point.h"

namespace orv {

std::vector<std::vector<StrokePoint>> pezziFuoriDalFoglio(const std::vector<StrokePoint>& samples,
                                                          const QRectF& sheet);
// The parameters (t0, t1) of the part of a→b inside the rectangle, or nothing.
std::optional<std::pair<double, double>> _dentroDelFoglio(QPointF a, QPointF b, const QRectF& sheet);
// The zero rectangle for no samples.
QRectF limitiDeiPunti(const std::vector<StrokePoint>& samples);

}  // namespace orv
