#include "orv_canvas_ui/src/features/design/screen/stroke/tratteggi_scelti.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_design_core/src/canvas/geometry/argb_opacity.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

std::vector<QLineF> tratteggio(QPointF a, QPointF b) {
  constexpr double kDash = 5;
  constexpr double kPitch = 9;
  std::vector<QLineF> out;
  const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
  if (length < 1) return out;
  const QPointF unit = (b - a) / length;
  for (double t = 0; t < length; t += kPitch)
    out.emplace_back(a + unit * t, a + unit * std::min(t + kDash, length));
  return out;
}

void TratteggiScelti::paint(Canvas& canvas) const {
  const CanvasPaint paint = CanvasPaint::stroke(argbWithOpacity(kColore, kOpacita), kSpessore);
  for (const QRectF& rect : rettangoli) {
    const std::array<QPointF, 4> corners = {mapByViewMatrix(foglioASchermo, rect.topLeft()),
                                            mapByViewMatrix(foglioASchermo, rect.topRight()),
                                            mapByViewMatrix(foglioASchermo, rect.bottomRight()),
                                            mapByViewMatrix(foglioASchermo, rect.bottomLeft())};
    for (std::size_t i = 0; i < corners.size(); ++i)
      for (const QLineF& dash : tratteggio(corners[i], corners[(i + 1) % corners.size()]))
        canvas.drawLine(dash.p1(), dash.p2(), paint);
  }
}

bool TratteggiScelti::shouldRepaint(const TratteggiScelti& previous) const {
  return foglioASchermo != previous.foglioASchermo || rettangoli != previous.rettangoli;
}

}  // namespace orv::ui
