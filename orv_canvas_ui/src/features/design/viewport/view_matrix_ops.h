#pragma once

// Products of view matrices and the plain translations and scales they are built from.

#include <QPointF>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv::ui {

// a × b, both column-major.
ViewMatrix multiplyViewMatrix(const ViewMatrix& a, const ViewMatrix& b);
ViewMatrix viewTranslation(double x, double y);
ViewMatrix viewUniformScale(double s);
// Where the matrix puts a point of the plane.
QPointF mapByViewMatrix(const ViewMatrix& m, QPointF p);
// The point of the plane the matrix puts at `p`; `p` itself when the matrix cannot be undone.
QPointF unmapByViewMatrix(const ViewMatrix& m, QPointF p);

}  // namespace orv::ui
