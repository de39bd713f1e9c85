#pragma once

// Bakes one layer's strokes, machine strokes and texts (never its images) into a bitmap,
// in full or on top of its previous bitmap with only what came after that bitmap's cursor.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <optional>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake.h"

namespace orv {

class SfuminoPerIlPainter;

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

// What a bake reads besides its layer, taken on the user-interface thread for bakes on
// other threads: the brushes (copies, which the editor does not change) and the smudge
// program. Shared by any number of bakes at once; none of them changes it.
struct LayerRasterBakeShared {
  std::shared_ptr<BrushRegistry> brushes;
  std::shared_ptr<const SfuminoPerIlPainter> smudge;
};
LayerRasterBakeShared layerRasterBakeSharedNow();

// The request with the layer's strokes, machine strokes and texts copied (the editor
// changes them in place, and paints texts through caches of their own), so that its bake
// can run on another thread while the editor goes on. Made on the user-interface thread.
LayerRasterBakeRequest layerRasterBakeRequestToHandOver(const LayerRasterBakeRequest& request);

// bakeLayerRaster on any thread, of a request from layerRasterBakeRequestToHandOver, reading
// the shared brushes and smudge program instead of the editor's; the same pixels, in memory
// made for many bakes at once.
QImage bakeLayerRasterOffThread(const LayerRasterBakeRequest& request, const LayerRasterBakeShared& shared);

}  // namespace orv
