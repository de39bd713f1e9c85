#pragma once

// Whether a finished bake of a layer may replace its content: a layer with stamp, needle or
// machine ink is committed only when the bitmap shows visible ink, so an empty bake never
// hides ink that is still drawn from its strokes.

#include <QImage>
#include <cstdint>

#include "orv_design_core/src/model/design_layer.h"

namespace orv {

class LayerRasterBakeGuard {
 public:
  // Pixels at least this many are sampled one by one.
  static constexpr std::int64_t kSampleBudget = 1 << 20;
  // An alpha byte above this counts as ink.
  static constexpr int kInkAlphaFloor = 9;

  static bool shouldCommitBake(const QImage& image, const DesignLayer& layer);
  static bool layerHasStampInk(const DesignLayer& layer);
  static bool _imageHasVisibleInk(const QImage& image);
  // A sampling stride that shares no factor with the width, so a sparse sample visits a
  // different column in every row.
  static std::int64_t strideForPixels(std::int64_t pixels, std::int64_t width, std::int64_t height);
};

}  // namespace orv
