// The paint pass of DesignCanvasPainter: background, then every layer bottom up with its
// group, isolation, own layer, alpha lock and clipping, from the best source (preview
// override, GPU display, cached bitmap or vectors); and the live ink of the active layer.

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/canvas_render_chrome.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/canvas_render_images.h"
#include "orv_design_core/src/canvas/canvas_render_sfumino.h"
#include "orv_design_core/src/canvas/canvas_render_strokes.h"
#include "orv_design_core/src/canvas/elements/canvas_paper_element.h"
#include "orv_design_core/src/canvas/geometry/canvas_layer_geometry.h"
#include "orv_design_core/src/canvas/geometry/graphics_pipeline_optimizer.h"
#include "orv_design_core/src/canvas/geometry/secchiello_tratto.h"
#include "orv_design_core/src/canvas/geometry/symmetry_variants.h"
#include "orv_design_core/src/media_dell_immagine.h"
#include "orv_design_core/src/painter_rules/sfumino_come_gpu.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

namespace {

int clampIndex(int v, int lo, int hi) {
  return std::clamp(v, lo, std::max(lo, hi));
}

template <typename Map>
const typename Map::mapped_type* lookup(const std::shared_ptr<const Map>& map, const QString& key) {
  if (!map) return nullptr;
  const auto it = map->find(key);
  return it == map->end() ? nullptr : &it->second;
}

bool holds(const std::shared_ptr<const std::set<QString>>& set, const QString& id) {
  return set && set->count(id) > 0;
}

QRectF sheetRect(QSizeF size) {
  return QRectF(QPointF(0, 0), size);
}

// Clears the isolated layer and closes its save-layer whatever happens in between.
struct IsolationScope {
  const DesignLayer*& isolated;
  Canvas& canvas;
  int count;
  bool active;
  ~IsolationScope() {
    if (!active) return;
    isolated = nullptr;
    canvas.restoreToCount(count);
  }
};

}  // namespace

double DesignCanvasPainter::effectiveOpacity(const DesignLayer& layer) const {
  return isolatedLayer_ == &layer ? 1.0 : layer.opacity;
}

ImageBlendMode DesignCanvasPainter::effectiveBlendMode(const DesignLayer& layer) const {
  return isolatedLayer_ == &layer ? ImageBlendMode::normal : layer.blendMode;
}

CanvasPaint DesignCanvasPainter::_layerInkPaint(const DesignLayer& layer) const {
  CanvasPaint paint;
  paint.blendMode = canvasBlendModeFor(effectiveBlendMode(layer));
  const double opacity = effectiveOpacity(layer);
  paint.color = opacity < 0.9999 ? argbWithAlpha(0xFFFFFFFF, opacity) : 0xFF000000;
  return paint;
}

bool DesignCanvasPainter::_testoCottoInModifica(const DesignLayer& layer, int count) const {
  if (count <= 0 || !inputs_.testiInModifica || inputs_.testiInModifica->empty()) return false;
  const int n = std::min(count, static_cast<int>(layer.texts.size()));
  for (int i = 0; i < n; ++i) {
    if (layer.texts[i] && inputs_.testiInModifica->count(layer.texts[i]->id)) return true;
  }
  return false;
}

bool DesignCanvasPainter::_siFondeInGruppo(const DesignLayer& layer) {
  return std::any_of(layer.images.begin(), layer.images.end(),
                     [](const ImageElementPtr& i) { return i && i->blendMode != ImageBlendMode::normal; });
}

int DesignCanvasPainter::_strokeDrawEnd(const DesignLayer& layer, int) {
  return static_cast<int>(layer.strokes.size());
}

bool DesignCanvasPainter::_strokeRangeHasSecchiello(const DesignLayer& layer, int start, int end) {
  const int n = static_cast<int>(layer.strokes.size());
  const int e = clampIndex(end, 0, n), s = clampIndex(start, 0, e);
  for (int i = s; i < e; ++i) {
    if (layer.strokes[i] && isSecchielloStroke(*layer.strokes[i])) return true;
  }
  return false;
}

std::vector<DrawStrokePtr> DesignCanvasPainter::_trattiNellOrdineDelMotore(const DesignLayer& layer,
                                                                           int start, int end) {
  const int n = static_cast<int>(layer.strokes.size());
  const int s = clampIndex(start, 0, n), e = clampIndex(end, s, n);
  std::vector<DrawStrokePtr> range(layer.strokes.begin() + s, layer.strokes.begin() + e);
  if (_strokeRangeHasSecchiello(layer, s, e)) return ordineDelMotore(range);
  return range;
}

// --- Live ink ---

// The live ink and its symmetry copies, rebuilt only when the live ink gains samples.
template <typename Ptr, typename Make>
const std::vector<Ptr>& liveVariants(const Ptr& live, const std::optional<CanvasSymmetryConfig>& sym,
                                     std::vector<Ptr>& cache, long& key, long samples, Make make) {
  static const std::vector<Ptr> none;
  if (!live) return none;
  if (!sym || (sym->axes < 2 && !sym->vertical && !sym->horizontal)) {
    cache = {live};
    key = -1;
    return cache;
  }
  if (cache.empty() || key != samples) {
    cache = make(live, *sym);
    key = samples;
  }
  return cache;
}

const std::vector<DrawStrokePtr>& DesignCanvasPainter::_liveStrokeVariants() const {
  const auto& live = inputs_.activeStroke;
  return liveVariants(live, inputs_.liveInkSymmetry, liveStrokeVariantsCache_, liveStrokeVariantsKey_,
                      live ? static_cast<long>(live->points.size()) : 0, symmetryStrokeVariants);
}

const std::vector<MachineStrokePtr>& DesignCanvasPainter::_liveMachineVariants() const {
  const auto& live = inputs_.activeMachineStroke;
  return liveVariants(live, inputs_.liveInkSymmetry, liveMachineVariantsCache_, liveMachineVariantsKey_,
                      live ? static_cast<long>(live->dots.size()) : 0, symmetryMachineVariants);
}

void DesignCanvasPainter::_drawActiveInkStrokes(Canvas& canvas) const {
  const CanvasRenderStrokes strokes(*this);
  for (const DrawStrokePtr& s : _liveStrokeVariants()) {
    if (s) strokes._drawStroke(canvas, *s, true);
  }
}

void DesignCanvasPainter::_drawActiveInkMachineStrokes(Canvas& canvas) const {
  const CanvasRenderStrokes strokes(*this);
  for (const MachineStrokePtr& m : _liveMachineVariants()) {
    if (m) strokes._drawMachineStroke(canvas, *m);
  }
}

bool DesignCanvasPainter::_liveInkSkipsSaveLayer(const DesignLayer& layer) const {
  if (layer.alphaLock || layer.clippingMask) return false;
  return _stampTintFlat();
}

void DesignCanvasPainter::_paintActiveLiveInk(Canvas& canvas, const DesignLayer& layer, QSizeF size) const {
  const bool fresh = inputs_.freshMachineStrokes && !inputs_.freshMachineStrokes->empty();
  const bool live = inputs_.activeStroke || inputs_.activeMachineStroke;
  if (!fresh && !live) return;
  auto ink = [&] {
    if (fresh) {
      const CanvasRenderStrokes strokes(*this);
      for (const MachineStrokePtr& m : *inputs_.freshMachineStrokes) {
        if (m) strokes._drawMachineStroke(canvas, *m);
      }
    }
    _drawActiveInkMachineStrokes(canvas);
    _drawActiveInkStrokes(canvas);
  };
  if (_liveInkSkipsSaveLayer(layer)) {
    ink();
    return;
  }
  std::optional<std::vector<MachineStrokePtr>> freshInk;
  if (inputs_.freshMachineStrokes) freshInk = *inputs_.freshMachineStrokes;
  const QRectF bounds =
      computeDesignOverlayRect(size, freshInk, _liveMachineVariants(), _liveStrokeVariants());
  CanvasAutoRestore restore(canvas);
  canvas.saveLayer(bounds, _layerInkPaint(layer));
  ink();
}

// --- Layer content ---

void DesignCanvasPainter::_drawLayerVectorContent(Canvas& canvas, const DesignLayer& layer, int index,
                                                  QSizeF size, bool live, int strokeStart, int machineStart,
                                                  int textStart) const {
  const CanvasRenderStrokes strokes(*this);
  const int end = _strokeDrawEnd(layer, strokeStart);
  // Smudge and recolour strokes act on the paint below them, so such a range is drawn
  // by the queue in document order; when the queue declines, stroke by stroke.
  const bool queued = CanvasRenderSfumino::_strokeRangeInFila(layer.strokes, strokeStart, end) &&
                      CanvasRenderSfumino(*this)._drawStrokesInFila(
                          canvas, CanvasRenderSfumino::_trattiInFila(layer.strokes, strokeStart, end), size);
  if (!queued) {
    for (const DrawStrokePtr& s : _trattiNellOrdineDelMotore(layer, strokeStart, end)) {
      if (!s) continue;
      if (!restaDentroLaLinea(*s)) {
        strokes._drawStroke(canvas, *s);
        continue;
      }
      // Source-atop the layer's own ink: the layer is drawn in a layer of its own whenever
      // one of its strokes stays inside the line.
      const std::optional<QRectF> bounds = LayerBoundsCalculator::_strokeBounds(*s);
      if (!bounds) continue;
      CanvasAutoRestore restore(canvas);
      CanvasPaint atop;
      atop.blendMode = CanvasBlendMode::srcATop;
      canvas.saveLayer(*bounds, atop);
      strokes._drawStroke(canvas, *s);
    }
  }
  for (size_t m = std::max(machineStart, 0); m < layer.machineStrokes.size(); ++m) {
    if (layer.machineStrokes[m]) strokes._drawMachineStroke(canvas, *layer.machineStrokes[m]);
  }
  if (live && index == activeLayerIndex_) {
    _drawActiveInkMachineStrokes(canvas);
    _drawActiveInkStrokes(canvas);
    // The live eraser is drawn here alone: a layer it erases always has a layer of its own
    // (see _paintLayerVectorsFrom), so it takes this layer's ink and nothing beneath.
    if (_liveInkErases()) {
      const std::vector<DrawStrokePtr>& variants = _liveStrokeVariants();
      // One eraser's shares are kept between paints; mirrored copies are measured afresh.
      KeptEraserShares* kept = variants.size() == 1 ? inputs_.liveEraserShares.get() : nullptr;
      for (const DrawStrokePtr& s : variants) {
        if (s) strokes._drawEraserStroke(canvas, *s, kept);
      }
    }
  }
  for (size_t t = std::max(textStart, 0); t < layer.texts.size(); ++t) {
    if (layer.texts[t]) layer.texts[t]->paintOnCanvas(canvas, size);
  }
}

void DesignCanvasPainter::_drawCachedLayerBitmap(Canvas& canvas, QSizeF size, const QImage& bitmap,
                                                 const DesignLayer& layer, bool inItsOwnLayer) const {
  CanvasPaint paint = inItsOwnLayer ? CanvasPaint{} : _layerInkPaint(layer);
  paint.filterQuality = inputs_.layerRasterCacheFilter.value_or(CanvasFilterQuality::high);
  const QRectF target = _cachedLayerBitmapTarget(size, layer);
  const QRectF source(bitmap.rect());
  std::optional<double> side;
  if (inputs_.layerRasterViewScale && inputs_.layerRasterViewScale->value() && !bitmap.isNull()) {
    // Screen pixels per bitmap pixel; zoomed out far enough, the bitmap is box-averaged
    // instead of point-sampled.
    side = latoDellaMedia(*inputs_.layerRasterViewScale->value() * target.width() / bitmap.width());
  }
  if (!side) {
    canvas.drawImageRect(bitmap, source, target, paint);
    return;
  }
  CanvasAutoRestore restore(canvas);
  canvas.save();
  canvas.translate(target.left(), target.top());
  canvas.scale(target.width() / bitmap.width(), target.height() / bitmap.height());
  mediaDellaBitmap(bitmap, *side)
      ->disegna(canvas, source, std::nullopt, paint.blendMode,
                inItsOwnLayer ? 1.0 : std::clamp(effectiveOpacity(layer), 0.0, 1.0));
}

QRectF DesignCanvasPainter::_cachedLayerBitmapTarget(QSizeF size, const DesignLayer& layer) const {
  const QRectF* rect = lookup(inputs_.layerRasterCacheRect, layer.id);
  return rect ? *rect : sheetRect(size);
}

// --- The pass ---

void DesignCanvasPainter::paint(Canvas& canvas, QSizeF size) const {
  _setSheetClip(inputs_.clipImagesToSheet ? std::optional<QRectF>(sheetRect(size)) : std::nullopt);
  const CanvasRenderChrome chrome(*this);
  const CanvasAutoRestore restoreAll(canvas);
  // Layers drawn from their bitmaps are laid together, band by band of the frame's rows.
  const CanvasImageRun layersTogether(canvas);
  if (inputs_.chromeOverlayOnly) {
    chrome._paintForegroundChrome(canvas, size);
    return;
  }
  if (inputs_.soloFuoriDalFoglio) {
    chrome._paintFuoriDallaGpu(canvas, size);
    return;
  }
  const int from = std::max(inputs_.layersFrom.value_or(0), 0);
  const int to =
      std::min(inputs_.layersTo.value_or(static_cast<int>(layers_.size())), static_cast<int>(layers_.size()));
  if (!inputs_.layersFrom) _paintUnderTheLayers(canvas, size, chrome);
  std::optional<QString> openGroup;
  const int entry = canvas.saveCount();
  for (int i = from; i < to; ++i) {
    if (inputs_.paintOnlyLayerIndex && *inputs_.paintOnlyLayerIndex != i) continue;
    if (!layers_[i]) continue;
    const DesignLayer& layer = *layers_[i];
    const std::optional<QString> key = inputs_.paintOnlyLayerIndex ? std::nullopt : _gruppoComposto(layer);
    if (key != openGroup) {
      if (openGroup) canvas.restoreToCount(entry);
      if (key) {
        canvas.saveLayer(std::nullopt, CanvasPaint::layer(std::clamp(layer.opacitaGruppo, 0.0, 1.0),
                                                          canvasBlendModeFor(layer.fusioneGruppo)));
      }
      openGroup = key;
    }
    const bool excluded = (inputs_.excludeReferenceContent && layer.isReferenceLayer) ||
                          (inputs_.excludeMeasureContent && layer.layerKind == DesignLayerKind::measures);
    if (excluded || !layer.visible) continue;
    const bool isolated = layer.blendMode != ImageBlendMode::normal && !inputs_.paintOnlyLayerIndex &&
                          !inputs_.metalOwnsDocument && !_siFondeInGruppo(layer);
    const int beforeIsolation = canvas.saveCount();
    if (isolated) {
      canvas.saveLayer(std::nullopt, CanvasPaint::layer(std::clamp(layer.opacity, 0.0, 1.0),
                                                        canvasBlendModeFor(layer.blendMode)));
      isolatedLayer_ = &layer;
    }
    IsolationScope scope{isolatedLayer_, canvas, beforeIsolation, isolated};
    paintLayer(canvas, layer, i, size);
  }
  if (openGroup) canvas.restoreToCount(entry);
  if (inputs_.layersTo) return;
  if (!inputs_.chromeSplit && (!inputs_.metalOwnsDocument || inputs_.paintOnlyLayerIndex)) {
    chrome._paintForegroundChrome(canvas, size);
  }
}

std::optional<QString> DesignCanvasPainter::_gruppoComposto(const DesignLayer& layer) {
  if (layer.groupId && !layer.groupId->isEmpty() &&
      (layer.opacitaGruppo < 0.9999 || layer.fusioneGruppo != ImageBlendMode::normal)) {
    return layer.groupId;
  }
  return std::nullopt;
}

bool DesignCanvasPainter::splitsAt(const std::vector<DesignLayerPtr>& layers, int index) {
  if (index < 0 || index > static_cast<int>(layers.size())) return false;
  // A layer left out keeps the group before it open.
  return index == static_cast<int>(layers.size()) || (layers[index] && !_gruppoComposto(*layers[index]));
}

void DesignCanvasPainter::_paintUnderTheLayers(Canvas& canvas, QSizeF size,
                                               const CanvasRenderChrome& chrome) const {
  if (!inputs_.skipBackgroundFill) {
    canvas.drawRect(sheetRect(size), CanvasPaint::fill(backgroundColor_));
    if (inputs_.canvasPaperGrain > 0.0001) {
      canvas.drawPicture(
          buildGrainPicture(size, inputs_.isLightBackground, std::clamp(inputs_.canvasPaperGrain, 0.0, 1.0)));
    }
  }
  if (inputs_.showGrid && !inputs_.paintOnlyLayerIndex) chrome._drawLightGrid(canvas, size);
  if (!inputs_.paintOnlyLayerIndex &&
      (inputs_.symmetryAxes > 1 || inputs_.symmetryVertical || inputs_.symmetryHorizontal)) {
    chrome._drawSymmetryGuides(canvas, size);
  }
}

void DesignCanvasPainter::_drawLayerImages(Canvas& canvas, const DesignLayer& layer) const {
  const CanvasRenderImages images(*this);
  const double opacity = effectiveOpacity(layer);
  const ImageBlendMode blend = effectiveBlendMode(layer);
  for (const ImageElementPtr& img : layer.images) {
    if (img) images._drawImage(canvas, *img, opacity, blend);
  }
}

void DesignCanvasPainter::_drawLayerTextsFrom(Canvas& canvas, const DesignLayer& layer, int start,
                                              QSizeF size) const {
  for (size_t t = std::max(start, 0); t < layer.texts.size(); ++t) {
    const TextElementPtr& text = layer.texts[t];
    if (text && !holds(inputs_.testiInModifica, text->id)) text->paintOnCanvas(canvas, size);
  }
}

void DesignCanvasPainter::paintLayer(Canvas& canvas, const DesignLayer& layer, int i, QSizeF size) const {
  const bool active = i == activeLayerIndex_;
  // Source 1: the preview override of the active layer.
  if (!inputs_.paintOnlyLayerIndex && inputs_.activeLayerRasterPreviewOverride && active &&
      !layer.alphaLock && !layer.clippingMask) {
    _paintLayerPreview(canvas, layer, size);
    return;
  }
  // Source 2: the GPU engine shows the ink; the CPU draws only what it does not.
  if (inputs_.metalOwnsInkDisplay && !inputs_.paintOnlyLayerIndex) {
    _paintLayerBesideTheEngine(canvas, layer, active, size);
    return;
  }
  // Source 3: the CPU content, from the cached bitmap where it still holds.
  _paintLayerFromCpu(canvas, layer, i, size);
}

void DesignCanvasPainter::_paintLayerPreview(Canvas& canvas, const DesignLayer& layer, QSizeF size) const {
  const double opacity = effectiveOpacity(layer);
  const QImage& preview = *inputs_.activeLayerRasterPreviewOverride;
  CanvasPaint paint = CanvasPaint::layer(isolatedLayer_ != &layer && opacity < 0.9999 ? opacity : 1.0,
                                         canvasBlendModeFor(effectiveBlendMode(layer)));
  const bool exact =
      preview.width() == std::lround(size.width()) && preview.height() == std::lround(size.height());
  paint.filterQuality = exact ? CanvasFilterQuality::none : CanvasFilterQuality::medium;
  canvas.drawImageRect(preview, QRectF(preview.rect()), sheetRect(size), paint);
  _paintActiveLiveInk(canvas, layer, size);
}

void DesignCanvasPainter::_paintLayerBesideTheEngine(Canvas& canvas, const DesignLayer& layer, bool active,
                                                     QSizeF size) const {
  const CanvasRenderImages images(*this);
  const CanvasRenderStrokes strokes(*this);
  if (inputs_.metalOwnsDocument) {
    for (const ImageElementPtr& img : layer.images) {
      if (!img || !img->offGpu || img->liveOnCpu || CanvasRenderImages::_fuoriDalFoglio(*img, size)) continue;
      images._drawImage(canvas, *img, layer.opacity, layer.blendMode);
    }
    if (inputs_.scritteSulMotore) return;
    _drawLayerTextsFrom(canvas, layer, 0, size);
    for (const DrawStrokePtr& s : layer.strokes) {
      if (s && s->isMeasureQuote) strokes._drawStroke(canvas, *s);
    }
    return;
  }
  _drawLayerImages(canvas, layer);
  _drawLayerTextsFrom(canvas, layer, 0, size);
  const bool liveInk = inputs_.activeStroke || inputs_.activeMachineStroke;
  const bool transforming = inputs_.liveTransformLayerIds && holds(inputs_.liveTransformLayerIds, layer.id);
  if ((active && liveInk) || transforming) {
    for (const DrawStrokePtr& s : layer.strokes) {
      if (s && s->escapesSheet && !s->isEraser) strokes._drawStroke(canvas, *s);
    }
    for (const MachineStrokePtr& m : layer.machineStrokes) {
      if (m && m->escapesSheet) strokes._drawMachineStroke(canvas, *m);
    }
    return;
  }
  for (const DrawStrokePtr& s : ordineDelMotore(layer.strokes)) {
    if (s && !s->isEraser) strokes._drawStroke(canvas, *s);
  }
  for (const MachineStrokePtr& m : layer.machineStrokes) {
    if (m) strokes._drawMachineStroke(canvas, *m);
  }
}

void DesignCanvasPainter::_paintLayerFromCpu(Canvas& canvas, const DesignLayer& layer, int i,
                                             QSizeF size) const {
  const bool active = i == activeLayerIndex_;
  const bool liveInk = inputs_.activeStroke || inputs_.activeMachineStroke;
  const QImage* bitmap = lookup(inputs_.layerRasterCache, layer.id);
  const LayerRasterBakeCursor* cursor = lookup(inputs_.layerRasterBakeCursor, layer.id);
  const int strokeCount = static_cast<int>(layer.strokes.size());
  const int machineCount = static_cast<int>(layer.machineStrokes.size());
  const int textCount = static_cast<int>(layer.texts.size());
  // A live eraser takes pixels from the bitmap as well: the layer is drawn from its vectors
  // while it erases, as it is once the eraser is committed.
  bool stale = active && _liveInkErases();
  if (bitmap && cursor) {
    stale = stale || strokeCount < cursor->strokes || machineCount < cursor->machines ||
            textCount < cursor->texts ||
            _testoCottoInModifica(layer, std::clamp(cursor->texts, 0, textCount));
    for (int s = std::clamp(cursor->strokes, 0, strokeCount); !stale && s < strokeCount; ++s) {
      const DrawStrokePtr& st = layer.strokes[s];
      stale =
          st && (st->isEraser || isSecchielloStroke(*st) || isSfuminoStroke(*st) || restaDentroLaLinea(*st));
    }
  }
  const bool locked = active && (layer.alphaLock || layer.clippingMask);
  const bool pending = holds(inputs_.layerRasterPendingIds, layer.id);
  const bool live = active && liveInk;
  const bool usable = bitmap && !stale && !locked;
  const bool transforming = holds(inputs_.liveTransformLayerIds, layer.id);
  if (!bitmap && !active && holds(inputs_.layerRasterFirstBakeIds, layer.id)) {
    _drawLayerImages(canvas, layer);
    return;
  }
  if (stale && !transforming && erasersCutItsBitmap(layer, bitmap, cursor)) {
    // The bitmap holds what the strokes before the erasers lay, so they cut it as they would
    // cut those strokes; drawing them all again at every move cost as much as the layer holds.
    _drawLayerImages(canvas, layer);
    _paintLayerVectorsFrom(canvas, layer, i, size, std::clamp(cursor->strokes, 0, strokeCount),
                           std::clamp(cursor->machines, 0, machineCount), bitmap);
    return;
  }
  int S = 0, M = 0, T = 0;
  bool imagesDone = false;
  if (usable && !transforming) {
    _drawLayerImages(canvas, layer);
    _drawCachedLayerBitmap(canvas, size, *bitmap, layer);
    if (cursor) {
      S = std::clamp(cursor->strokes, 0, strokeCount);
      M = std::clamp(cursor->machines, 0, machineCount);
      T = std::clamp(cursor->texts, 0, textCount);
    }
    imagesDone = true;
  }
  if (usable && !pending && !live) {
    if (!active) {
      _drawLayerTextsFrom(canvas, layer, T, size);
      return;
    }
    if (!layer.alphaLock && !layer.clippingMask && inputs_.freshMachineStrokes &&
        !inputs_.freshMachineStrokes->empty()) {
      _paintActiveLiveInk(canvas, layer, size);
      _drawLayerTextsFrom(canvas, layer, T, size);
      return;
    }
  }

  if (!imagesDone) _drawLayerImages(canvas, layer);
  _drawLayerTextsFrom(canvas, layer, T, size);
  if (S >= strokeCount && M >= machineCount && !live) return;
  _paintLayerVectorsFrom(canvas, layer, i, size, S, M);
}

bool DesignCanvasPainter::erasersCutItsBitmap(const DesignLayer& layer, const QImage* bitmap,
                                              const LayerRasterBakeCursor* cursor) {
  // Texts are baked over the strokes and never erased; locks and masks act on the whole
  // layer's ink.
  if (!bitmap || !cursor || !layer.texts.empty() || layer.alphaLock || layer.clippingMask) return false;
  const int strokeCount = static_cast<int>(layer.strokes.size());
  if (strokeCount < cursor->strokes || static_cast<int>(layer.machineStrokes.size()) < cursor->machines ||
      cursor->texts != 0)
    return false;
  for (int s = std::max(cursor->strokes, 0); s < strokeCount; ++s) {
    const DrawStrokePtr& st = layer.strokes[s];
    if (st && (isSecchielloStroke(*st) || isSfuminoStroke(*st) || restaDentroLaLinea(*st))) return false;
  }
  return true;
}

void DesignCanvasPainter::_paintLayerVectorsFrom(Canvas& canvas, const DesignLayer& layer, int i, QSizeF size,
                                                 int S, int M, const QImage* base) const {
  const bool active = i == activeLayerIndex_;
  const bool liveInk = inputs_.activeStroke || inputs_.activeMachineStroke;
  const int textCount = static_cast<int>(layer.texts.size());
  DesignLayerRectOptions own;
  if (active) {
    own.liveStroke = inputs_.activeStroke;
    own.liveMachineStroke = inputs_.activeMachineStroke;
  }
  own.strokeStart = S;
  own.machineStart = M;
  own.textStart = textCount;
  QRectF bounds = computeDesignLayerRect(layer, size, own);
  if (base) bounds |= _cachedLayerBitmapTarget(size, layer);
  const bool actsOnItsInk =
      base || (active && _liveInkErases()) ||
      std::any_of(layer.strokes.begin() + S, layer.strokes.end(),
                  [](const DrawStrokePtr& s) { return s && (s->isEraser || restaDentroLaLinea(*s)); });
  const bool ownLayer = layer.alphaLock || layer.clippingMask || actsOnItsInk ||
                        layer.blendMode != ImageBlendMode::normal || !inputs_.flatStampLayerPaint;
  if (!ownLayer) {
    _drawLayerVectorContent(canvas, layer, i, size, active, S, M, textCount);
    return;
  }
  const CanvasRenderImages images(*this);
  const CanvasRenderStrokes strokes(*this);
  CanvasAutoRestore restoreOwn(canvas);
  canvas.saveLayer(bounds, CanvasPaint::layer(std::clamp(effectiveOpacity(layer), 0.0, 1.0),
                                              canvasBlendModeFor(effectiveBlendMode(layer))));
  if (base) _drawCachedLayerBitmap(canvas, size, *base, layer, true);
  const bool hasContent = !layer.strokes.empty() || !layer.machineStrokes.empty() || !layer.texts.empty() ||
                          !layer.images.empty();
  if (layer.alphaLock && active && hasContent && !inputs_.paintOnlyLayerIndex && liveInk) {
    _drawLayerVectorContent(canvas, layer, i, size, false, 0, 0, 0);
    CanvasAutoRestore restoreAtop(canvas);
    CanvasPaint atop;
    atop.blendMode = CanvasBlendMode::srcATop;
    canvas.saveLayer(bounds, atop);
    for (const DrawStrokePtr& s : _liveStrokeVariants()) {
      if (s) strokes._drawStroke(canvas, *s, true);
    }
    for (const MachineStrokePtr& m : _liveMachineVariants()) {
      if (m) strokes._drawMachineStroke(canvas, *m);
    }
  } else {
    _drawLayerVectorContent(canvas, layer, i, size, active, S, M, textCount);
  }
  if (layer.clippingMask && i > 0 && !inputs_.paintOnlyLayerIndex && layers_[i - 1]) {
    const DesignLayer& below = *layers_[i - 1];
    CanvasAutoRestore restoreClip(canvas);
    CanvasPaint mask;
    mask.blendMode = CanvasBlendMode::dstIn;
    canvas.saveLayer(bounds, mask);
    _drawLayerVectorContent(canvas, below, i - 1, size, false, 0, 0, 0);
    for (const ImageElementPtr& img : below.images) {
      if (img) images._drawImage(canvas, *img, 1.0, below.blendMode);
    }
  }
}

}  // namespace orv
