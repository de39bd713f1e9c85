#include "orv_design_core/src/canvas/geometry/cottura_mesh.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

std::optional<MisuraCottura> misuraCottura(const QRectF& bounds) {
  const double w = bounds.width();
  const double h = bounds.height();
  if (!(w >= 4.0) || !(h >= 4.0)) return std::nullopt;
  const double m = std::max(w, h);
  const double s = m > kLatoMassimoCottura ? kLatoMassimoCottura / m : 1.0;
  const double outW = std::round(w * s);
  const double outH = std::round(h * s);
  if (!(outW > 0.0) || !(outH > 0.0) || outW > kLatoMassimoCottura || outH > kLatoMassimoCottura)
    return std::nullopt;
  return MisuraCottura{s, QSize(static_cast<int>(outW), static_cast<int>(outH))};
}

QImage cuociMesh(const CanvasVertices& mesh, const QImage& texture, QSize size) {
  RecordingCanvas recording(QRectF(QPointF(0, 0), QSizeF(size)));
  CanvasPaint paint = CanvasPaint::fill(0xFFFFFFFF);
  paint.filterQuality = CanvasFilterQuality::high;
  recording.drawVertices(mesh, texture, paint);
  const CanvasPicture picture = recording.finishRecording();
  return picture.toImage(size);
}

}  // namespace orv
