#include "orv_design_core/src/canvas/geometry/graphics_pipeline_optimizer.h"

#include "orv_design_core/src/canvas/geometry/rect_union.h"

namespace orv {

std::optional<QRectF> LayerBoundsCalculator::_strokeBounds(const DrawStroke& stroke) {
  RectUnion u;
  const double h = stroke.width * stroke.widthScale + 8.0;
  for (const StrokePoint& p : stroke.points) u.addSquare(p.position(), h);
  return u.result();
}

std::optional<QRectF> LayerBoundsCalculator::calculate(const DesignLayer& layer) {
  RectUnion u;
  for (const ImageElementPtr& image : layer.images) u.add(QRectF(image->position, image->size));
  for (const DrawStrokePtr& s : layer.strokes) u.add(_strokeBounds(*s));
  for (const MachineStrokePtr& m : layer.machineStrokes) {
    for (const MachineDot& d : m->dots) u.addSquare(d.position, d.r + 4.0);
  }
  return u.result();
}

}  // namespace orv
