#include "orv_design_core/src/canvas/geometry/canvas_layer_geometry.h"

#include <algorithm>

#include "orv_design_core/src/canvas/geometry/rect_union.h"

namespace orv {
namespace {

double inkWidth(const DrawStroke& s) {
  return s.width * s.widthScale;
}

template <typename T>
size_t startAt(const std::vector<T>& list, int start) {
  return static_cast<size_t>(std::clamp(start, 0, static_cast<int>(list.size())));
}

void expandStroke(RectUnion& u, const DrawStroke& s) {
  const double h = inkWidth(s) + 8.0;
  for (const StrokePoint& p : s.points) u.addSquare(p.position(), h);
}

void expandMachine(RectUnion& u, const MachineStroke& m) {
  for (const MachineDot& d : m.dots) u.addSquare(d.position, 4.0 * d.r + 8.0);
}

// Grown by 12 and clamped to the canvas when at least 2 by 2, else the whole canvas.
QRectF finish(const std::optional<QRectF>& r, QSizeF canvas) {
  if (!r || r->width() < 2.0 || r->height() < 2.0) return QRectF(QPointF(0, 0), canvas);
  const double w = canvas.width();
  const double h = canvas.height();
  return QRectF(QPointF(std::clamp(r->left() - 12.0, 0.0, w), std::clamp(r->top() - 12.0, 0.0, h)),
                QPointF(std::clamp(r->right() + 12.0, 0.0, w), std::clamp(r->bottom() + 12.0, 0.0, h)));
}

}  // namespace

std::optional<QRectF> layerContentBoundsUnion(const DesignLayer& layer, QSizeF canvasSize, bool includeImages,
                                              int machineStart, int strokeStart, int textStart) {
  RectUnion u;
  if (includeImages) {
    for (const ImageElementPtr& image : layer.images) u.add(QRectF(image->position, image->size));
  }
  for (size_t i = startAt(layer.strokes, strokeStart); i < layer.strokes.size(); ++i) {
    const DrawStroke& s = *layer.strokes[i];
    if (s.points.empty()) continue;
    if (s.isMeasureQuote && s.points.size() >= 2) {
      const QPointF a = s.points.front().position();
      const QPointF b = s.points.back().position();
      const double grow = inkWidth(s) + 20.0;
      u.add(QRectF(QPointF(std::min(a.x(), b.x()) - grow, std::min(a.y(), b.y()) - grow),
                   QPointF(std::max(a.x(), b.x()) + grow, std::max(a.y(), b.y()) + grow)));
      continue;
    }
    const double h = inkWidth(s) * (s.softEraser ? 2.2 : 1.0) + 8.0;
    for (const StrokePoint& p : s.points) u.addSquare(p.position(), h);
  }
  for (size_t i = startAt(layer.machineStrokes, machineStart); i < layer.machineStrokes.size(); ++i) {
    for (const MachineDot& d : layer.machineStrokes[i]->dots) u.addSquare(d.position, d.r + 4.0);
  }
  for (size_t i = startAt(layer.texts, textStart); i < layer.texts.size(); ++i) {
    u.add(layer.texts[i]->boundsOnCanvas(canvasSize));
  }
  return u.result();
}

QRectF computeDesignLayerRect(const DesignLayer& layer, QSizeF canvasSize,
                              const DesignLayerRectOptions& options) {
  if (layer.layerKind == DesignLayerKind::measures) return QRectF(QPointF(0, 0), canvasSize);
  RectUnion u;
  u.add(layerContentBoundsUnion(layer, canvasSize, options.includeImages, options.machineStart,
                                options.strokeStart, options.textStart));
  if (options.liveStroke) expandStroke(u, *options.liveStroke);
  if (options.liveMachineStroke) expandMachine(u, *options.liveMachineStroke);
  return finish(u.result(), canvasSize);
}

QRectF computeDesignOverlayRect(QSizeF canvasSize,
                                const std::optional<std::vector<MachineStrokePtr>>& freshMachine,
                                const std::vector<MachineStrokePtr>& liveMachineVariants,
                                const std::vector<DrawStrokePtr>& liveStrokeVariants) {
  RectUnion u;
  if (freshMachine) {
    for (const MachineStrokePtr& m : *freshMachine) expandMachine(u, *m);
  }
  for (const DrawStrokePtr& s : liveStrokeVariants) expandStroke(u, *s);
  for (const MachineStrokePtr& m : liveMachineVariants) expandMachine(u, *m);
  return finish(u.result(), canvasSize);
}

}  // namespace orv
