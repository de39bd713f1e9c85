#include "orv_canvas_ui/src/features/design/screen/stroke/anteprima_secchiello_painter.h"

#include <QPainterPath>
#include <QPolygonF>

#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_design_core/src/canvas/geometry/argb_opacity.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

void AnteprimaSecchielloPainter::paint(Canvas& canvas) const {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const std::vector<QPointF>& outline : contorni) {
    if (outline.size() < 3) continue;
    QPolygonF screen;
    screen.reserve(static_cast<qsizetype>(outline.size()));
    for (const QPointF& p : outline) screen << mapByViewMatrix(foglioASchermo, p);
    path.addPolygon(screen);
    path.closeSubpath();
  }
  if (path.isEmpty()) return;
  canvas.drawPath(path, CanvasPaint::fill(argbWithOpacity(colore, kOpacitaRiempimento)));
  canvas.drawPath(path, CanvasPaint::stroke(colore, kSpessoreBordo));
}

bool AnteprimaSecchielloPainter::shouldRepaint(const AnteprimaSecchielloPainter& previous) const {
  return foglioASchermo != previous.foglioASchermo || colore != previous.colore ||
         contorni != previous.contorni;
}

}  // namespace orv::ui
