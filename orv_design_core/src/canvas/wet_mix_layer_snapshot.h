#pragma once

// The pixel snapshot of one layer that wet brushes pick colour up from.

#include <QImage>
#include <QSizeF>
#include <optional>

#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/painter_rules/canvas_wet_mix_sampler.h"

namespace orv {

class WetMixLayerSnapshot {
 public:
  // Paints the layer (over its raster image, when given, drawn unscaled at the origin)
  // at `scale` pixels per canvas unit, each side clamped to 1..8192 pixels; none for a layer
  // without strokes, machine strokes or image. The sampler scales canvas positions by the
  // same factor. Throws as CanvasWetMixSampler::fromImage does when the pixels cannot be read.
  static CanvasWetMixSamplerPtr build(QSizeF size, const DesignLayerPtr& layer,
                                      const std::optional<QImage>& image, double scale, double pxPerCm);
};

}  // namespace orv
