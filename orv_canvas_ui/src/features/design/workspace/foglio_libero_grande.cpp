#include "orv_canvas_ui/src/features/design/workspace/foglio_libero_grande.h"

namespace orv::ui {

QRectF kFoglioLiberoRettangolo() {
  return QRectF(-9600, -9600, 25600, 25600);
}

void spostaContenutoLayer(DesignLayer& layer, QPointF shift) {
  if (shift.isNull()) return;
  for (const DrawStrokePtr& stroke : layer.strokes) {
    std::vector<StrokePoint>& points = stroke->points.modifica();
    for (StrokePoint& p : points) p = p.spostato(p.position() + shift);
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes)
    for (MachineDot& dot : stroke->dots) dot.position += shift;
  for (const TextElementPtr& text : layer.texts) text->position += shift;
  for (const ImageElementPtr& image : layer.images) image->position += shift;
}

DesignCanvasSheetPtr allargaFoglioLibero(const DesignCanvasSheetPtr& sheet) {
  if (!sheet || !sheet->freeCanvas) return sheet;
  const QPointF origin = sheet->sceneOrigin.value_or(QPointF());
  const QRectF current(origin, sheet->frameSize.value_or(QSizeF(6400, 6400)));
  const QRectF grown = current.united(kFoglioLiberoRettangolo());
  if (grown == current) return sheet;
  // Content is stored relative to the sheet's origin: it moves the other way.
  const QPointF shift = origin - grown.topLeft();
  if (sheet->layers)
    for (const DesignLayerPtr& layer : sheet->layers->items()) spostaContenutoLayer(*layer, shift);
  return sheet->copyWith(grown.topLeft(), grown.size());
}

}  // namespace orv::ui
