#pragma once

// The bounds of the visible content of several layers, with a margin and optional
// clipping to the canvas: to crop previews and exports to the drawing.

#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv {

std::optional<QRectF> layerContentBoundsUnion(const std::vector<DesignLayerPtr>& layers, QSizeF canvasSize,
                                              double margin, bool clipToCanvas = true);

}  // namespace orv
