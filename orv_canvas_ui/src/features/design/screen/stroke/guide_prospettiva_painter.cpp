#include "orv_canvas_ui/src/features/design/screen/stroke/guide_prospettiva_painter.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/selection/guide_prospettiva_rette.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_design_core/src/canvas/geometry/argb_opacity.h"
#include "orv_design_core/src/canvas/geometry/prospettiva_guide.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {
namespace {

void drawSegments(Canvas& canvas, const std::vector<GuideSegment>& segments, const ViewMatrix& m,
                  std::uint32_t argb) {
  const CanvasPaint line = CanvasPaint::stroke(argb, 1, Qt::FlatCap);
  for (const GuideSegment& s : segments)
    canvas.drawLine(mapByViewMatrix(m, s.first), mapByViewMatrix(m, s.second), line);
}

}  // namespace

std::uint32_t GuideProspettivaPainter::colorePunto(int index) {
  static constexpr std::uint32_t kColori[] = {kBlu, kRosso, kVerde};
  return kColori[((index % 3) + 3) % 3];
}

void GuideProspettivaPainter::paint(Canvas& canvas) const {
  if (!guide || !(foglio.width() > 0) || !(foglio.height() > 0)) return;
  const double w = foglio.width();
  const double h = foglio.height();
  const std::vector<QPointF>& punti = guide->punti();
  canvas.save();
  QPainterPath sheet;
  sheet.addPolygon(QPolygonF{
      mapByViewMatrix(foglioASchermo, QPointF(0, 0)), mapByViewMatrix(foglioASchermo, QPointF(w, 0)),
      mapByViewMatrix(foglioASchermo, QPointF(w, h)), mapByViewMatrix(foglioASchermo, QPointF(0, h))});
  sheet.closeSubpath();
  canvas.clipPath(sheet);
  for (int i = 0; i < static_cast<int>(punti.size()); ++i) {
    drawSegments(canvas, fascioDelPunto(punti[std::size_t(i)], foglio), foglioASchermo,
                 argbWithOpacity(colorePunto(i), kOpacitaRaggi));
  }
  if (guide->modo() == ModoProspettiva::isometrica) {
    for (double angle : direzioniFisse(*guide))
      drawSegments(canvas, parallele(foglio, angle, w / 12), foglioASchermo,
                   argbWithOpacity(kBlu, kOpacitaParallele));
  } else if (!punti.empty()) {
    QPointF dir(1, 0);
    if (punti.size() >= 2) {
      const QPointF d = punti[1] - punti[0];
      dir = d / std::max(std::hypot(d.x(), d.y()), 1e-9);
    }
    if (std::hypot(dir.x(), dir.y()) > 0.5) {
      const double reach = 3 * (w + h);
      const QPointF a = mapByViewMatrix(foglioASchermo, punti[0] - dir * reach);
      const QPointF b = mapByViewMatrix(foglioASchermo, punti[0] + dir * reach);
      const int n = static_cast<int>(std::floor(std::hypot(b.x() - a.x(), b.y() - a.y()) / kPezzoOrizzonte));
      const CanvasPaint dash = CanvasPaint::stroke(kOrizzonte, 1, Qt::FlatCap);
      for (int k = 0; k < n; k += 2)
        canvas.drawLine(a + (b - a) * (double(k) / n), a + (b - a) * (double(k + 1) / n), dash);
    }
  }
  canvas.restore();
  for (int i = 0; i < static_cast<int>(punti.size()); ++i) {
    const QPointF c = mapByViewMatrix(foglioASchermo, punti[std::size_t(i)]);
    canvas.drawCircle(c, kRaggioManiglia, CanvasPaint::fill(colorePunto(i)));
    canvas.drawCircle(c, kRaggioManiglia, CanvasPaint::stroke(0xFFFFFFFF, kAnello));
  }
}

bool GuideProspettivaPainter::shouldRepaint(const GuideProspettivaPainter& previous) const {
  return guide != previous.guide || foglio != previous.foglio || foglioASchermo != previous.foglioASchermo;
}

}  // namespace orv::ui
