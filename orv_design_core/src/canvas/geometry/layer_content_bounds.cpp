#include "orv_design_core/src/canvas/geometry/layer_content_bounds.h"

#include "orv_design_core/src/canvas/geometry/graphics_pipeline_optimizer.h"
#include "orv_design_core/src/canvas/geometry/rect_union.h"

namespace orv {

std::optional<QRectF> layerContentBoundsUnion(const std::vector<DesignLayerPtr>& layers, QSizeF canvasSize,
                                              double margin, bool clipToCanvas) {
  RectUnion u;
  for (const DesignLayerPtr& layer : layers) {
    if (!layer->visible) continue;
    u.add(LayerBoundsCalculator::calculate(*layer));
    for (const TextElementPtr& text : layer->texts) u.add(text->boundsOnCanvas(canvasSize));
  }
  std::optional<QRectF> r = u.result();
  if (!r) return std::nullopt;
  const QRectF canvas(QPointF(0, 0), canvasSize);
  if (clipToCanvas) {
    r = r->intersected(canvas);
    if (r->width() < 1.0 || r->height() < 1.0) return std::nullopt;
  }
  if (!(margin > 0.0)) return r;
  QRectF grown = r->adjusted(-margin, -margin, margin, margin);
  if (clipToCanvas) grown = grown.intersected(canvas);
  return grown;
}

}  // namespace orv
