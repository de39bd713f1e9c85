#include "orv_canvas_ui/src/features/design/selection/selezione_al_tocco.h"

#include <algorithm>
#include <set>

#include "orv_design_core/src/canvas/geometry/canvas_transform_math.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"

namespace orv::ui {

DrawStrokePtr trattoToccato(const DesignLayer& layer, QPointF point) {
  for (auto it = layer.strokes.rbegin(); it != layer.strokes.rend(); ++it) {
    const DrawStrokePtr& stroke = *it;
    if (!stroke || stroke->isEraser || stroke->points.size() == 0) continue;
    const double r = std::max(10.0, stroke->width * stroke->widthScale * 0.8 + 4);
    const std::vector<StrokePoint>& points = stroke->points;
    bool hit =
        points.size() == 1 && distanceSqToSegment(point, points[0].position(), points[0].position()) <= r * r;
    for (std::size_t k = 1; !hit && k < points.size(); ++k)
      hit = distanceSqToSegment(point, points[k - 1].position(), points[k].position()) <= r * r;
    if (hit) return stroke;
  }
  return nullptr;
}

bool toccaUnTratto(const DesignLayer& layer, QPointF point) {
  return trattoToccato(layer, point) != nullptr;
}

bool toccaIlLayerAttivo(const std::vector<DesignLayerPtr>& layers, int index, QPointF point) {
  if (index < 0 || index >= static_cast<int>(layers.size())) return false;
  const DesignLayer& layer = *layers[static_cast<std::size_t>(index)];
  if (!layer.visible) return false;
  return hitTestImage(layers, point, std::set<QString>{layer.id}) || toccaUnTratto(layer, point);
}

std::optional<int> layerDaPrendereAlTocco(const std::vector<DesignLayerPtr>& layers, int index) {
  if (index < 0 || index >= static_cast<int>(layers.size())) return std::nullopt;
  if (!layers[static_cast<std::size_t>(index)]->visible) return std::nullopt;
  return index;
}

SelezioneRettangolo soloIlTratto(const DesignLayer& layer, const DrawStrokePtr& stroke) {
  SelezioneRettangolo out;
  out.layerId = layer.id;
  out.tratti = {stroke};
  return out;
}

ImageElementPtr immagineDaPrendereConDueDita(const std::vector<DesignLayerPtr>& layers, QPointF centroid,
                                             bool suUnFoglio, const std::optional<QString>& selectedImageId) {
  const ImageElementPtr hit = hitTestImage(layers, centroid);
  if (!hit || (suUnFoglio && hit->id != selectedImageId)) return nullptr;
  return hit;
}

bool stessaSelezione(const SelezioneRettangolo& a, const SelezioneRettangolo& b) {
  return a.layerId == b.layerId && a.tratti == b.tratti && a.trattiMacchina == b.trattiMacchina &&
         a.immagini == b.immagini && a.testi == b.testi;
}

}  // namespace orv::ui
