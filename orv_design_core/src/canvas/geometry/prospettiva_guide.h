#pragma once

// The lines of the perspective guides and the snap of a point onto a guide.

#include <QPointF>
#include <QSizeF>
#include <utility>
#include <vector>

namespace orv {

enum class ModoProspettiva { unPunto, duePunti, trePunti, isometrica };

using GuideSegment = std::pair<QPointF, QPointF>;

// Parallel lines of one direction covering the canvas at any angle, `spacing` apart and
// symmetric about its centre. A spacing that is not a finite positive number gives none.
std::vector<GuideSegment> parallele(QSizeF canvas, double angle, double spacing);
// 24 rays from the vanishing point, every 15 degrees from +x.
std::vector<GuideSegment> fascioDelPunto(QPointF vanishingPoint, QSizeF canvas);
QPointF sullaGuida(QPointF origin, QPointF point, double angle);

}  // namespace orv
