#include "orv_canvas_ui/src/features/design/input/filo_della_correzione.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/geometry/argb_opacity.h"

namespace orv::ui {

void FiloDellaCorrezione::paint(Canvas& canvas) const {
  const double k = (std::isfinite(scala) && scala > 0.001) ? 1.0 / scala : 1.0;
  const QPointF delta = penna - punta;
  const double d = std::hypot(delta.x(), delta.y());
  if (!(d > 1e-6)) return;
  const QPointF u = delta / d;
  const CanvasPaint dash = CanvasPaint::stroke(argbWithOpacity(0xFF0D1117, 0.5), 1.2 * k, Qt::RoundCap);
  for (double t = 0.0; t < d; t += 8.0 * k) {
    canvas.drawLine(punta + u * t, punta + u * std::min(t + 4.0 * k, d), dash);
  }
  canvas.drawCircle(punta, 2.6 * k, CanvasPaint::fill(0xFF2563EB));
  CanvasPaint ring = CanvasPaint::stroke(0xFF2563EB, 1.6 * k, Qt::FlatCap);
  canvas.drawCircle(penna, 8.0 * k, ring);
}

bool FiloDellaCorrezione::shouldRepaint(const FiloDellaCorrezione& previous) const {
  return punta.x() != previous.punta.x() || punta.y() != previous.punta.y() ||
         penna.x() != previous.penna.x() || penna.y() != previous.penna.y() || scala != previous.scala;
}

}  // namespace orv::ui
