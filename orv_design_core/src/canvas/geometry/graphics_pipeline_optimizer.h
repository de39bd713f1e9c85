#pragma once

// The content bounds of one layer without its texts.

#include <QRectF>
#include <optional>

#include "orv_design_core/src/model/design_layer.h"

namespace orv {

class LayerBoundsCalculator {
 public:
  static std::optional<QRectF> calculate(const DesignLayer& layer);
  static std::optional<QRectF> _strokeBounds(const DrawStroke& stroke);
};

}  // namespace orv
