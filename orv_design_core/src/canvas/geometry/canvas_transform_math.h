#pragma once

// Hit-test geometry of transformed objects.

#include <QPointF>

#include "orv_design_core/src/model/image_element.h"

namespace orv {

// The image's rectangle holds its left and top edges, not its right and bottom ones; a
// rotated image is tested in its own unrotated frame.
bool hitTestRotatedRect(const ImageElement& image, QPointF point);
double distanceSqToSegment(QPointF point, QPointF a, QPointF b);
// The point turned about the centre by the angle (radians).
QPointF turnedAbout(QPointF point, QPointF centre, double angle);

}  // namespace orv
