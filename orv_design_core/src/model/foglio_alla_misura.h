#pragma once

// Carrying a sheet's drawing to another sheet size: whether a sheet holds anything, the
// factor from its stored paint size to its new one, and the scaling of its content.

#include <QSizeF>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"

namespace orv {

class FoglioAllaMisura {
 public:
  // Some layer holds strokes, machine strokes, texts or images.
  static bool haContenuto(const std::vector<DesignLayerPtr>& layers);
  // New width over old width, only when all four sides are at least 8, the aspects agree
  // within 1 % and the width changes by at least one millionth.
  static std::optional<double> fattore(const std::optional<QSizeF>& old, QSizeF next);
  // Scales the layers' content in place by the factor about the sheet origin.
  static void porta(const std::vector<DesignLayerPtr>& layers, QSizeF old, double factor);
};

}  // namespace orv
