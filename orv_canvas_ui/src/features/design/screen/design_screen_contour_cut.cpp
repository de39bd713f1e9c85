#include "orv_canvas_ui/src/features/design/screen/design_screen_contour_cut.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"

namespace orv::ui {
namespace {

template <typename Points, typename PositionOf>
bool takes(const QPainterPath& path, const Points& points, PositionOf positionOf) {
  const int inside = static_cast<int>(std::count_if(
      points.begin(), points.end(), [&](const auto& p) { return path.contains(positionOf(p)); }));
  return contourTakesPoints(inside, static_cast<int>(points.size()));
}

template <typename T, typename Test>
void eraseIf(std::vector<T>& items, Test test) {
  items.erase(std::remove_if(items.begin(), items.end(), test), items.end());
}

}  // namespace

bool contourTakesPoints(int inside, int total) {
  return inside >= 1 && (inside == total || 2 * inside > total);
}

void DesignScreenContourCut::_removeVectorContentInsideContour(const QPainterPath& path) {
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!layer) return;
  eraseIf(layer->strokes, [&path](const DrawStrokePtr& stroke) {
    return takes(path, stroke->points, [](const StrokePoint& p) { return p.position(); });
  });
  eraseIf(layer->machineStrokes, [&path](const MachineStrokePtr& stroke) {
    return takes(path, stroke->dots, [](const MachineDot& d) { return d.position; });
  });
  eraseIf(layer->images, [&path](const ImageElementPtr& image) {
    const QRectF r = image->rect();
    return image->image && path.contains(r.topLeft()) && path.contains(r.topRight()) &&
           path.contains(r.bottomLeft()) && path.contains(r.bottomRight());
  });
  if (const std::optional<QSizeF> canvas = s_._activeCanvasSize) {
    eraseIf(layer->texts, [&path, canvas](const TextElementPtr& text) {
      return path.contains(text->boundsOnCanvas(*canvas).center());
    });
  }
  s_._layerRasterDirtyIds.insert(layer->id);
}

}  // namespace orv::ui
