#include "orv_design_core/src/canvas/geometry/griglia_deformazione_disegno.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/geometry/argb_opacity.h"
#include "orv_design_core/src/canvas/geometry/cottura_mesh.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

std::optional<GrigliaCotta> cuoci(const GrigliaDeformazione& grid, const QImage& image) {
  const QRectF b = grid.contorno();
  const auto misura = misuraCottura(b);
  if (!misura) return std::nullopt;
  const double s = misura->scala;
  std::vector<QPointF> moved;
  moved.reserve(grid.punti().size());
  for (const QPointF& p : grid.punti()) moved.emplace_back((p.x() - b.left()) * s, (p.y() - b.top()) * s);
  const GrigliaDeformazione outGrid(grid.colonne(), grid.righe(), std::move(moved));
  const CanvasVertices mesh = canvasVerticesDi(verticiGrigliaDeformazione(outGrid, QSizeF(image.size())));
  return GrigliaCotta{b, cuociMesh(mesh, image, misura->size)};
}

}  // namespace

CanvasVertices canvasVerticesDi(const GrigliaMesh& mesh) {
  CanvasVertices out;
  const size_t count = mesh.positions.size() / 2;
  out.positions.reserve(count);
  out.texCoords.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    out.positions.emplace_back(mesh.positions[2 * i], mesh.positions[2 * i + 1]);
    out.texCoords.emplace_back(mesh.texCoords[2 * i], mesh.texCoords[2 * i + 1]);
  }
  out.indices.assign(mesh.indices.begin(), mesh.indices.end());
  return out;
}

QCoro::Task<std::optional<GrigliaCotta>> cuociGrigliaDeformazione(GrigliaDeformazione grid, QImage image) {
  co_return cuoci(grid, image);
}

void disegnaManiglieGriglia(Canvas& canvas, const GrigliaDeformazione& grid) {
  if (grid.punti().size() > 49) return;
  const CanvasPaint line = CanvasPaint::stroke(argbWithOpacity(kGrigliaAccent, 0.55), 1.0, Qt::FlatCap);
  const auto polyline = [&](auto pointAt, int segments) {
    QPainterPath path(pointAt(0.0));
    for (int k = 1; k <= segments; ++k) path.lineTo(pointAt(static_cast<double>(k) / segments));
    canvas.drawPath(path, line);
  };
  for (int row = 0; row < grid.righe(); ++row) {
    const double v = static_cast<double>(row) / (grid.righe() - 1);
    polyline([&](double u) { return grid.puntoA(u, v); }, 16 * (grid.colonne() - 1));
  }
  for (int col = 0; col < grid.colonne(); ++col) {
    const double u = static_cast<double>(col) / (grid.colonne() - 1);
    polyline([&](double v) { return grid.puntoA(u, v); }, 16 * (grid.righe() - 1));
  }
  const CanvasPaint disc = CanvasPaint::fill(0xFFFFFFFF);
  const CanvasPaint ring = CanvasPaint::stroke(kGrigliaAccent, 1.6, Qt::FlatCap);
  for (const QPointF& p : grid.punti()) {
    canvas.drawCircle(p, 6.0, disc);
    canvas.drawCircle(p, 6.0, ring);
  }
}

void disegnaCerchioModella(Canvas& canvas, QPointF centre, double radius) {
  if (!(radius > 0.0)) return;
  canvas.drawCircle(centre, radius, CanvasPaint::fill(argbWithOpacity(kGrigliaAccent, 0.08)));
  disegnaAnelloTratteggiato(canvas, centre, radius, 18, 20, 10,
                            CanvasPaint::stroke(kGrigliaAccent, 1.4, Qt::FlatCap));
}

void disegnaAnelloTratteggiato(Canvas& canvas, QPointF centre, double radius, int count, double step,
                               double sweep, const CanvasPaint& paint) {
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  for (int i = 0; i < count; ++i) {
    QPainterPath arc;
    // Qt measures arc angles counter-clockwise; negating keeps the arcs clockwise from
    // +x as the canvas's y axis points down.
    arc.arcMoveTo(box, -step * i);
    arc.arcTo(box, -step * i, -sweep);
    canvas.drawPath(arc, paint);
  }
}

}  // namespace orv
