#pragma once

// The geometry of a finger contour: the start zone that closes it, the snap onto the start
// once the finger has left, and the inside test of the closed outline.

#include <QPointF>
#include <vector>

namespace orv::ui {

// 28 screen pixels at the zoom, in document units; 28 when the zoom is unusable.
double raggioZonaPartenzaContorno(double zoom);
bool fuoriDallaZonaDiPartenza(QPointF start, QPointF point, double radius);
// After leaving the start zone, any point back inside it becomes the start itself.
QPointF puntoDelContorno(QPointF start, QPointF point, bool leftStart, double radius);
// Even-odd test; nothing lies inside fewer than 3 points.
bool dentroIlContorno(const std::vector<QPointF>& points, QPointF p);

}  // namespace orv::ui
