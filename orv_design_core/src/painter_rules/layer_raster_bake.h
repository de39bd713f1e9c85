#pragma once

// What a layer's baked bitmap holds, for the painter and the raster cache.

#include <cstdint>
#include <vector>

#include "orv_design_core/src/text/text_element.h"

namespace orv {

// How many machine strokes, strokes and texts, counted from the start of each list, the
// bitmap holds.
struct LayerRasterBakeCursor {
  int machines = 0;
  int strokes = 0;
  int texts = 0;
  friend bool operator==(const LayerRasterBakeCursor&, const LayerRasterBakeCursor&) = default;
};

// A 29-bit hash of the first `count` texts (clamped to the list) as a bake holds them: any
// change of what they show changes it with high probability. Lives only in memory.
std::int32_t bakedTextsFingerprint(const std::vector<TextElementPtr>& texts, int count);

}  // namespace orv
