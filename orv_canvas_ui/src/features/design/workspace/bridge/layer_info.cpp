#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"

#include <algorithm>

#include "orv_design_core/src/canvas/geometry/graphics_pipeline_optimizer.h"

namespace orv::ui {
namespace {

bool hasContent(const DesignLayer& layer) {
  return !layer.images.empty() || !layer.strokes.empty() || !layer.machineStrokes.empty() ||
         !layer.texts.empty();
}

}  // namespace

bool layerLeftOutOfRows(const DesignLayerPtr& layer, int index, int activeIndex, QSizeF paintSize) {
  if (index == activeIndex || !hasContent(*layer) || paintSize.width() < 2 || !layer->texts.empty())
    return false;
  // Each piece on its own: two pieces off either side of the sheet do not put the layer
  // on it. Hidden layers are measured too.
  const QRectF sheet(QPointF(0, 0), paintSize);
  for (const ImageElementPtr& image : layer->images) {
    if (QRectF(image->position, image->size).intersects(sheet)) return false;
  }
  for (const DrawStrokePtr& stroke : layer->strokes) {
    const std::optional<QRectF> b = LayerBoundsCalculator::_strokeBounds(*stroke);
    if (b && b->intersects(sheet)) return false;
  }
  for (const MachineStrokePtr& m : layer->machineStrokes) {
    for (const MachineDot& d : m->dots) {
      const double r = d.r + 4.0;
      if (QRectF(d.position - QPointF(r, r), QSizeF(2 * r, 2 * r)).intersects(sheet)) return false;
    }
  }
  return true;
}

int clampedActiveIndex(int index, int n) {
  return std::clamp(index, 0, std::clamp(n - 1, 0, 9999));
}

QSizeF floatingSheetFrameSize(const std::optional<QSizeF>& frame,
                              const std::optional<QSizeF>& activeCanvasSize) {
  if (frame && frame->width() >= 8 && frame->height() >= 8) return *frame;
  return activeCanvasSize.value_or(QSizeF(595, 842));
}

std::vector<LayerInfo> buildLayerRows(const std::vector<DesignLayerPtr>& layers, const LayerRowsInput& in) {
  std::vector<LayerInfo> rows;
  rows.reserve(layers.size());
  for (int i = 0; i < int(layers.size()); ++i) {
    const DesignLayer& layer = *layers[std::size_t(i)];
    if (layerLeftOutOfRows(layers[std::size_t(i)], i, in.activeIndex, in.paintSize)) continue;
    LayerInfo row;
    row.id = layer.id;
    row.name = layer.name;
    row.visible = layer.visible;
    row.opacity = layer.opacity;
    row.isActive = i == in.activeIndex;
    row.blendMode = imageBlendModeName(layer.blendMode);
    row.hasText = !layer.texts.empty();
    row.picked = in.picked.contains(layer.id);
    if (in.thumbnails) {
      const auto it = in.thumbnails->constFind(layer.id);
      if (it != in.thumbnails->constEnd()) row.thumbnail = *it;
    }
    row.groupId = layer.groupId;
    row.groupBlendMode = QStringLiteral("normal");
    row.inMultiSelection = in.multiSelection.contains(layer.id);
    if (in.mainList) {
      row.groupOpacity = layer.opacitaGruppo;
      row.groupBlendMode = imageBlendModeName(layer.fusioneGruppo);
      row.alphaLock = layer.alphaLock;
      // The bottom layer has nothing beneath to clip to.
      row.clipped = i > 0 && layer.clippingMask;
      if (layer.maschera) {
        row.mask = MascheraInfo{.accesa = layer.maschera->accesa,
                                .invertita = layer.maschera->invertita,
                                .tratti = int(layer.maschera->tratti.size()),
                                .paintSize = in.paintSize,
                                .strokes = layer.maschera->tratti};
      }
      row.bucketGuide =
          in.bucketGuideLayerId && *in.bucketGuideLayerId == layer.id && in.activeLayerId != layer.id;
      row.isBody3d = layer.layerKind == DesignLayerKind::corpo3d;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace orv::ui
