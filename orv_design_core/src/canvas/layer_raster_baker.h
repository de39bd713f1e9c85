#pragma once

// Bakes one layer's strokes, machine strokes and texts (never its images) into a bitmap,
// in full or on top of its previous bitmap with only what came after that bitmap's cursor.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake.h"

namespace orv {

// What the cache holds of a layer, as the incremental rule needs it.
struct LayerRasterCacheEntry {
  QImage bitmap;
  LayerRasterBakeCursor cursor;
  double scale = 0;
  // None is the whole canvas.
  std::optional<QRectF> rect;
  int textsFingerprint = 0;
};

struct LayerRasterBakeRequest {
  DesignLayerPtr layer;
  QSizeF canvasSize;
  // The canvas rectangle the bitmap covers.
  QRectF rect;
  double scale = 1;
  double pxPerCm = 40;
  // What the bake holds once done.
  LayerRasterBakeCursor counts;
  // Wet ink that finds nothing under it mixes with the sheet's own colour.
  quint32 wetMixFallbackColor = 0xFFFFFFFFu;
  // Set for an incremental bake: the bitmap and cursor it tops up.
  std::optional<LayerRasterCacheEntry> base{};
};

// Whether the layer's next bake may top up the entry: same scale and rectangle, nothing
// removed, no stroke after the cursor that needs the pixels under it, the same texts.
bool bakeIsIncremental(const DesignLayer& layer, const std::optional<LayerRasterCacheEntry>& entry,
                       const LayerRasterBakeCursor& counts, double scale, const QRectF& rect,
                       QSizeF canvasSize, int textsFingerprint);

// The layer the bake paints: the layer's locks (its opacity, blend and group are left to
// where the bitmap is drawn), and its content from the cursor on when incremental (no texts
// then), else all of it (texts when the counts hold any).
DesignLayer bakeLayerOf(const DesignLayer& layer, const std::optional<LayerRasterBakeCursor>& from,
                        int textCount);

// The bitmap of the request, of pixelSizeForLogical(rect, scale); a null image when that is
// empty.
QImage bakeLayerRaster(const LayerRasterBakeRequest& request);

}  // namespace orv
