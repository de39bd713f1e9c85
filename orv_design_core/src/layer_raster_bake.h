#pragma once

// What a layer's baked bitmap holds, for the painter and the raster cache.

namespace orv {

// How many machine strokes, strokes and texts, counted from the start of each list, the
// bitmap holds.
struct LayerRasterBakeCursor {
  int machines = 0;
  int strokes = 0;
  int texts = 0;
  friend bool operator==(const LayerRasterBakeCursor&, const LayerRasterBakeCursor&) = default;
};

}  // namespace orv
