#pragma once

// The rectangle a layer's ink needs on the canvas, and that of the live ink overlay: the
// bounds of off-screen compositing layers and of a layer's baked raster.

#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv {

struct DesignLayerRectOptions {
  bool includeImages = true;
  DrawStrokePtr liveStroke{};
  MachineStrokePtr liveMachineStroke{};
  int strokeStart = 0;
  int machineStart = 0;
  int textStart = 0;
};

// Content from the given start indices on; images unrotated, texts with their rotated box.
std::optional<QRectF> layerContentBoundsUnion(const DesignLayer& layer, QSizeF canvasSize, bool includeImages,
                                              int machineStart, int strokeStart, int textStart);
QRectF computeDesignLayerRect(const DesignLayer& layer, QSizeF canvasSize,
                              const DesignLayerRectOptions& options = {});
QRectF computeDesignOverlayRect(QSizeF canvasSize,
                                const std::optional<std::vector<MachineStrokePtr>>& freshMachine,
                                const std::vector<MachineStrokePtr>& liveMachineVariants,
                                const std::vector<DrawStrokePtr>& liveStrokeVariants);

}  // namespace orv
