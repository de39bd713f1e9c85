#include "orv_design_core/src/canvas/layer_raster_baker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/model/machine_stroke_compact.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_metrics.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"
#include "orv_design_core/src/painter_rules/sfumino_per_il_painter.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {
namespace {

constexpr double kScaleTolerance = 0.05;

// How a bake's bitmap gets its memory.
enum class BitmapMemory {
  // Zeroed by the allocator: a layer's bitmap is the whole sheet, most of it never inked, and
  // the system hands large zeroed blocks over as pages it has not made yet, where filling them
  // made every page at once.
  zeroedByTheSystem,
  // Written through at once. Many bakes side by side: a page of such a block that ink first
  // reads and then writes is copied on the write, and each copy has the system stop every
  // processor running one of the studio's threads (50 layers baked on workers took 0.9 s of
  // processor time instead of 0.34 s, and twice as long).
  writtenFirst,
};

// A transparent bitmap of that size.
QImage transparentBitmap(QSize pixels, BitmapMemory memory) {
  const auto line = static_cast<std::size_t>(pixels.width()) * 4;
  void* bytes = memory == BitmapMemory::zeroedByTheSystem
                    ? std::calloc(line * static_cast<std::size_t>(pixels.height()), 1)
                    : nullptr;
  if (!bytes) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  }
  return QImage(
      static_cast<uchar*>(bytes), pixels.width(), pixels.height(), static_cast<qsizetype>(line),
      QImage::Format_ARGB32_Premultiplied, [](void* held) { std::free(held); }, bytes);
}

// New records of the same content, for a bake on another thread.
template <typename T>
std::vector<std::shared_ptr<T>> copies(const std::vector<std::shared_ptr<T>>& items) {
  std::vector<std::shared_ptr<T>> out;
  out.reserve(items.size());
  for (const std::shared_ptr<T>& item : items) out.push_back(item ? std::make_shared<T>(*item) : nullptr);
  return out;
}

template <typename T>
std::vector<T> from(const std::vector<T>& items, int start) {
  const auto first = static_cast<std::size_t>(std::clamp(start, 0, static_cast<int>(items.size())));
  return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(first), items.end());
}

}  // namespace

bool bakeIsIncremental(const DesignLayer& layer, const std::optional<LayerRasterCacheEntry>& entry,
                       const LayerRasterBakeCursor& counts, double scale, const QRectF& rect,
                       QSizeF canvasSize, int textsFingerprint) {
  if (!entry || entry->bitmap.isNull()) return false;
  if (!(std::abs(entry->scale - scale) < kScaleTolerance)) return false;
  if (entry->rect.value_or(QRectF(QPointF(), canvasSize)) != rect) return false;
  const LayerRasterBakeCursor& cursor = entry->cursor;
  if (counts.strokes < cursor.strokes || counts.machines < cursor.machines) return false;
  if (cursor.texts != counts.texts || entry->textsFingerprint != textsFingerprint) return false;
  const auto start =
      static_cast<std::size_t>(std::clamp(cursor.strokes, 0, static_cast<int>(layer.strokes.size())));
  return std::none_of(
      layer.strokes.begin() + static_cast<std::ptrdiff_t>(start), layer.strokes.end(),
      [](const DrawStrokePtr& s) {
        // An eraser and a stroke inside the line act on the ink the bitmap
        // holds beneath them, which a bake over that bitmap cannot reach.
        return s && (s->isEraser || isSecchielloStroke(*s) || isSfuminoStroke(*s) || restaDentroLaLinea(*s));
      });
}

DesignLayer bakeLayerOf(const DesignLayer& layer, const std::optional<LayerRasterBakeCursor>& start,
                        int textCount) {
  DesignLayer bake;
  bake.id = layer.id;
  bake.name = layer.name;
  bake.layerKind = layer.layerKind;
  bake.visible = layer.visible;
  // The bitmap holds the layer's ink at full strength: its opacity, blend and group are
  // applied where the bitmap is drawn. Baked with them too, a layer drawn in a layer of its
  // own (an eraser among its strokes) came out faded twice.
  bake.alphaLock = layer.alphaLock;
  bake.clippingMask = layer.clippingMask;
  const LayerRasterBakeCursor first = start.value_or(LayerRasterBakeCursor{});
  bake.strokes = MachineStrokeCompact::strokesForBake(from(layer.strokes, first.strokes));
  bake.machineStrokes = from(layer.machineStrokes, first.machines);
  if (!start && textCount > 0) {
    bake.texts.assign(layer.texts.begin(),
                      layer.texts.begin() + std::min<std::ptrdiff_t>(textCount, layer.texts.size()));
  }
  return bake;
}

namespace {

QImage bake(const LayerRasterBakeRequest& request, BitmapMemory memory) {
  if (!request.layer) return {};
  const QSize pixels = LayerRasterBakeMetrics::pixelSizeForLogical(request.rect.size(), request.scale);
  if (pixels.isEmpty()) return {};
  QImage image = transparentBitmap(pixels, memory);
  const std::optional<LayerRasterBakeCursor> start =
      request.base ? std::optional(request.base->cursor) : std::nullopt;
  auto layer = std::make_shared<DesignLayer>(bakeLayerOf(*request.layer, start, request.counts.texts));
  DesignCanvasPainterInputs inputs;
  inputs.skipBackgroundFill = true;
  inputs.flatStampLayerPaint = true;
  inputs.rasterBakeUsesRealStamps = true;
  inputs.wetMixFallbackColor = request.wetMixFallbackColor;
  const DesignCanvasPainter painter(0, 0x00000000u, {layer}, request.pxPerCm, std::move(inputs));
  QPainterCanvas canvas(image);
  if (request.base) {
    const QImage& old = request.base->bitmap;
    canvas.drawImageRect(old, QRectF(QPointF(), old.size()), QRectF(QPointF(), old.size()), CanvasPaint{});
  }
  const double s = request.scale * LayerRasterBakeMetrics::capFactor(request.rect.size(), request.scale);
  canvas.scale(s, s);
  if (request.rect.topLeft() != QPointF()) canvas.translate(-request.rect.left(), -request.rect.top());
  painter.paint(canvas, request.canvasSize);
  canvas.flush();
  return image;
}

}  // namespace

QImage bakeLayerRaster(const LayerRasterBakeRequest& request) {
  return bake(request, BitmapMemory::zeroedByTheSystem);
}

LayerRasterBakeShared layerRasterBakeSharedNow() {
  return {BrushRegistry::instance().frozenCopy(), sfuminoPerIlPainter()};
}

LayerRasterBakeRequest layerRasterBakeRequestToHandOver(const LayerRasterBakeRequest& request) {
  LayerRasterBakeRequest out = request;
  if (!request.layer) return out;
  auto layer = std::make_shared<DesignLayer>(*request.layer);
  // What the bake draws is copied; it draws no images and no mask.
  layer->strokes = copies(layer->strokes);
  layer->machineStrokes = copies(layer->machineStrokes);
  layer->texts = copies(layer->texts);
  layer->images.clear();
  layer->maschera = nullptr;
  out.layer = std::move(layer);
  return out;
}

QImage bakeLayerRasterOffThread(const LayerRasterBakeRequest& request, const LayerRasterBakeShared& shared) {
  const BrushRegistry::Frozen brushes(shared.brushes);
  const SfuminoFissato smudge(shared.smudge);
  return bake(request, BitmapMemory::writtenFirst);
}

}  // namespace orv
