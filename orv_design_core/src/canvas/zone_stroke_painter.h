#pragma once

// ZoneStrokePainter: shows a body zone's layers with the stroke under the pen, flat in view
// coordinates over the body view of the mannequin's drawing sheets.

#include <QSizeF>
#include <vector>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"

namespace orv {

class Canvas;

class ZoneStrokePainter {
 public:
  // The zone's layers bottom first, the index of its active layer and the live stroke (or
  // none); all borrowed from the zone's sheet record and the drawing overlay.
  ZoneStrokePainter(std::vector<DesignLayerPtr> layers, int activeLayerIndex, DrawStrokePtr liveStroke)
      : layers_(std::move(layers)), activeLayerIndex_(activeLayerIndex), liveStroke_(std::move(liveStroke)) {}

  void paint(Canvas& canvas, QSizeF size) const;

  // The zone's visible layers, in order.
  std::vector<DesignLayerPtr> _visibleLayers() const;
  // Where the active layer sits among the visible ones; a hidden or missing active layer
  // gives 0, so the live stroke goes on the first visible layer.
  int _activeVisibleIndex(const std::vector<DesignLayerPtr>& visible) const;
  // The document painter this paint delegates to.
  DesignCanvasPainter _painter() const;

 private:
  std::vector<DesignLayerPtr> layers_;
  int activeLayerIndex_;
  DrawStrokePtr liveStroke_;
};

}  // namespace orv
