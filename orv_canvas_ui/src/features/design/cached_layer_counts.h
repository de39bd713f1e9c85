#pragma once

namespace orv::ui {

// What a layer raster was drawn from: the layer's machine strokes, strokes and texts up to
// these counts, so a raster can be topped up with only what came after.
struct CachedLayerCounts {
  int machines = 0;
  int strokes = 0;
  int texts = 0;
  friend bool operator==(const CachedLayerCounts&, const CachedLayerCounts&) = default;
};

}  // namespace orv::ui
