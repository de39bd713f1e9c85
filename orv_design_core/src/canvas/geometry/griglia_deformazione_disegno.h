#pragma once

// Drawing through a deformation grid: the bake of an image through the grid's mesh, and
// the chrome of the grid (lines and handles) and of the modelling brush.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <optional>

#include "orv_design_core/src/canvas/geometry/cerchio_modella.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

inline constexpr uint32_t kGrigliaAccent = 0xFF3B82F6;

struct GrigliaCotta {
  // Canvas coordinates, unscaled.
  QRectF bounds;
  QImage image;
};

// The grid's mesh as canvas vertices, positions kept at the mesh's float precision.
CanvasVertices canvasVerticesDi(const GrigliaMesh& mesh);

// The image drawn through the grid into a new image of the grid's bounds, at most 4096
// pixels a side; nothing when the bounds are under 4 on a side.
QCoro::Task<std::optional<GrigliaCotta>> cuociGrigliaDeformazione(GrigliaDeformazione grid, QImage image);

// Nothing for a grid of more than 49 points.
void disegnaManiglieGriglia(Canvas& canvas, const GrigliaDeformazione& grid);
void disegnaCerchioModella(Canvas& canvas, QPointF centre, double radius);
// A ring of `count` arcs about the centre, arc i starting at i x step degrees and sweeping
// `sweep` degrees clockwise from +x.
void disegnaAnelloTratteggiato(Canvas& canvas, QPointF centre, double radius, int count, double step,
                               double sweep, const CanvasPaint& paint);

}  // namespace orv
