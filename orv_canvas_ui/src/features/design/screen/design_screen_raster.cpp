#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"

#include <QElapsedTimer>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <vector>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas/geometry/canvas_layer_geometry.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_guard.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_metrics.h"
#include "orv_design_core/src/text/text_element.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {

struct DesignScreenRaster::PassContext {
  bool freeCanvas = false;
  QSizeF canvas;
  double pxPerCm = 40;
  double scale = 1.75;
  quint32 background = 0xFFFFFFFFu;
  // Each id's generation when the pass took it.
  QHash<QString, int> generations;
};

namespace {

// How long a pass bakes layers before it lets the event loop run (real time). The layers
// still waiting for their first bitmap are not drawn meanwhile, so a paint in between costs
// little and the turn can stay short enough for input to feel answered.
constexpr qint64 kBakeTurnMs = 40;

// What the pass keeps beside the editor's state, as the painter borrows it: the layers it
// makes a first bitmap for (none when it makes none), those a pass on its way will make one
// for, the label it shows meanwhile, and the pending set. The sets are kept while unchanged,
// so that a painter built again over the same set does not paint the document again.
struct RasterPassRecord {
  std::shared_ptr<const std::set<QString>> firstBake;
  std::shared_ptr<const std::set<QString>> scheduled;
  std::optional<QString> progressShown;
  std::shared_ptr<const std::set<QString>> pending;
};

// The record's set for these ids: the same object while they are the same, none for none.
std::shared_ptr<const std::set<QString>> keptSet(std::shared_ptr<const std::set<QString>>& kept,
                                                 std::set<QString> ids) {
  if (ids.empty()) return nullptr;
  if (!kept || *kept != ids) kept = std::make_shared<const std::set<QString>>(std::move(ids));
  return kept;
}

bool usable(QSizeF size) {
  return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 1 && size.height() > 1;
}

DesignLayerPtr layerById(const DesignLayerListPtr& layers, const QString& id) {
  if (!layers) return nullptr;
  for (const DesignLayerPtr& layer : layers->items()) {
    if (layer && layer->id == id) return layer;
  }
  return nullptr;
}

std::string rectText(const QRectF& r) {
  return QStringLiteral("%1,%2,%3x%4")
      .arg(std::lround(r.left()))
      .arg(std::lround(r.top()))
      .arg(std::lround(r.width()))
      .arg(std::lround(r.height()))
      .toStdString();
}

Json countsJson(const LayerRasterBakeCursor& k) {
  return Json{{"machines", k.machines}, {"strokes", k.strokes}, {"texts", k.texts}};
}

// The visible layers of these ids that have no bitmap yet.
template <typename Ids>
std::set<QString> withoutBitmap(const DesignScreenState& state, const DesignLayerListPtr& layers,
                                const Ids& ids) {
  std::set<QString> out;
  for (const QString& id : ids) {
    const DesignLayerPtr layer = layerById(layers, id);
    if (layer && layer->visible && !state._layerCache.contains(id)) out.insert(id);
  }
  return out;
}

// Whether the layer's bake may run on a worker: bitmap-font lettering is drawn from the
// font store, which the editor fills as glyphs arrive, so such a layer is baked here.
bool bakesOffThread(const DesignLayerPtr& layer, QSizeF canvas) {
  if (!layer) return false;
  const TextElement::BitmapBoundsHook& bitmapFont = TextElement::bitmapBoundsHook;
  return !bitmapFont || std::none_of(layer->texts.begin(), layer->texts.end(), [&](const TextElementPtr& t) {
    return t && bitmapFont(*t, canvas).has_value();
  });
}

}  // namespace

std::int64_t DesignScreenRaster::backoffMicros(int streak) {
  return std::clamp<std::int64_t>(120 * static_cast<std::int64_t>(streak) + 200, 200, 4000) * 1000;
}

void DesignScreenRaster::_scheduleRasterization() {
  const CanvasStateAccessors a(s_);
  if (a._metalCanvasOverlayVisible()) return;
  if (s_._rasterizing || s_._rasterizeScheduled || s_._objectGestureActive) return;
  if (s_._twoFingerPanEnabled && s_._twoFingerNavActive) return;
  if (s_._bakeBackoffUntilUs) {
    const std::int64_t left = *s_._bakeBackoffUntilUs - s_._timers().clock().nowMicros();
    if (left > 0) {
      if (s_._bakeRejectStreak > kMaxSelfRetries || s_._bakeBackoffTimer.isActive()) return;
      DesignScreenState* state = &s_;
      const AliveToken alive = s_._aliveToken();
      s_._bakeBackoffTimer = s_._timers().oneShot(left, [state, alive] {
        if (alive.isAlive()) DesignScreenRaster(*state).onBackoffTimer();
      });
      return;
    }
    s_._bakeBackoffUntilUs.reset();
  }
  s_._rasterizeScheduled = true;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  dopoIlProssimoFotogramma(s_._frames(), [state, alive] {
    if (!alive.isAlive()) return;
    state->_rasterizeScheduled = false;
    startUnawaited(u"ZR Design: ", DesignScreenRaster(*state)._rasterizeDirty());
  });
}

void DesignScreenRaster::showFirstBakeProgress() {
  const std::shared_ptr<RasterPassRecord> record = editorSideRecord<RasterPassRecord>(s_);
  CanvasStateAccessors a(s_);
  const bool ours = record->progressShown && a._hudLabel() == record->progressShown;
  if (!record->firstBake) {
    if (ours) a._hudLabel(std::nullopt);
    record->progressShown.reset();
    return;
  }
  // Once, not at every turn: each new text has the canvas under it painted again.
  if (ours) return;
  // Another label shown meanwhile keeps its place.
  if (a._hudLabel()) return;
  const QString label = S::current()->t(QStringLiteral("design.layers_first_bake"));
  a._hudLabel(label);
  record->progressShown = label;
}

std::shared_ptr<const std::set<QString>> DesignScreenRaster::_firstBakeIds() const {
  const std::shared_ptr<RasterPassRecord> record = editorSideRecord<RasterPassRecord>(s_);
  if (s_._rasterizing) return record->firstBake;
  if (!s_._rasterizeScheduled) return nullptr;
  // A pass is on its way after this frame: what it will bake for the first time waits for it
  // already, or the frame before it draws them all from their strokes.
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  return keptSet(record->scheduled, withoutBitmap(s_, layers, s_._layerRasterDirtyIds));
}

void DesignScreenRaster::onBackoffTimer() {
  s_._bakeBackoffTimer = TimerHandle{};
  s_._bakeBackoffUntilUs.reset();
  if (!s_._layerRasterDirtyIds.isEmpty()) _scheduleRasterization();
}

// A group object is made for one call, so nothing past the first suspension reads `this`.
QCoro::Task<void> DesignScreenRaster::_rasterizeDirty() {
  DesignScreenState& state = s_;
  if (state._layerRasterDirtyIds.isEmpty() || !state._mounted()) co_return;
  const AliveToken alive = state._aliveToken();
  state._rasterizing = true;
  // The current canvas's order first, then ids that name no layer here.
  std::vector<QString> ids;
  const DesignLayerListPtr layers = CanvasStateAccessors(state)._docLayers();
  if (layers) {
    for (const DesignLayerPtr& layer : layers->items()) {
      if (layer && state._layerRasterDirtyIds.contains(layer->id)) ids.push_back(layer->id);
    }
  }
  for (const QString& id : state._layerRasterDirtyIds) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  // The active layer first: until its bitmap is in, every paint draws it from its strokes.
  if (const DesignLayerPtr active = CanvasStateAccessors(state)._activeLayer()) {
    const auto at = std::find(ids.begin(), ids.end(), active->id);
    if (at != ids.end()) std::rotate(ids.begin(), at, at + 1);
  }
  const std::vector<MachineStrokePtr> fresh = state._freshMachineStrokes;
  bool firstBakes = false;
  PassContext pass;
  const DesignScreenCanvasArea area(state);
  pass.freeCanvas = CanvasStateAccessors(state)._activeSheetIsFreeCanvas();
  pass.canvas = pass.freeCanvas ? area._activeSheetContentSize() : state._sheetPaintSize;
  pass.background = area._activeSheetBackground();
  for (const QString& id : ids) pass.generations.insert(id, state._layerRasterGeneration.value(id));
  if (usable(pass.canvas)) {
    pass.pxPerCm = pxPerCmForDocWidth(
        pass.canvas.width(),
        pass.freeCanvas ? state._docWidthMm : DesignScreenFloatingSheets(state)._activeDocWidthMm());
    pass.scale =
        LayerRasterBakeMetrics::bakeScale(state._metalGeometry->devicePixelRatio(), state._exportPixelScale);
    // The layers that have no bitmap yet wait for it under a progress label: drawing each
    // from its strokes at every paint in between had an opened project of many layers
    // paint for far longer than its bakes took.
    const std::shared_ptr<RasterPassRecord> record = editorSideRecord<RasterPassRecord>(state);
    std::set<QString> first = withoutBitmap(state, layers, ids);
    firstBakes = !first.empty();
    record->firstBake = keptSet(record->scheduled, first);
    DesignScreenRaster(state).showFirstBakeProgress();
    // Layers without a bitmap are baked side by side on workers while the editor answers
    // input; the others after them, here.
    if (state._bakeOnWorkers()) {
      std::vector<QString> handed;
      for (const QString& id : ids)
        if (first.contains(id) && bakesOffThread(layerById(layers, id), pass.canvas)) handed.push_back(id);
      if (handed.size() > 1) {
        QCoro::Task<bool> side = bakeOnWorkers(state, pass, handed, first);
        if (!co_await std::move(side)) co_return;
        std::erase_if(ids, [&](const QString& id) {
          return std::find(handed.begin(), handed.end(), id) != handed.end();
        });
      }
    }
    // Layers are baked back to back for a while before input is let in.
    QElapsedTimer turn;
    for (const QString& id : ids) {
      if (!turn.isValid() || turn.elapsed() >= kBakeTurnMs) {
        co_await delay(state._timers(), 0);
        if (!alive.isAlive()) co_return;
        turn.start();
      }
      DesignScreenRaster(state).bakeOne(pass, id);
      if (first.erase(id) > 0) record->firstBake = keptSet(record->firstBake, first);
    }
    record->firstBake.reset();
    DesignScreenRaster(state).showFirstBakeProgress();
  }
  state._rasterizing = false;
  if (!alive.isAlive()) co_return;
  // Thumbnails waited for the bitmaps they are drawn from.
  if (firstBakes) DesignScreenLayerThumb(state)._scheduleAllLayerThumbnails();
  ++state._layerCacheVersion;
  std::erase_if(state._freshMachineStrokes, [&fresh](const MachineStrokePtr& m) {
    return std::find(fresh.begin(), fresh.end(), m) != fresh.end();
  });
  state._canvasRepaintTick->setValue(state._canvasRepaintTick->value() + 1);
  DesignScreenRaster next(state);
  if (next.anyBakeableDirty()) next._scheduleRasterization();
}

DesignScreenRaster::Outcome DesignScreenRaster::bakeOne(const PassContext& pass, const QString& id) {
  std::variant<Prepared, Outcome> prepared = prepare(pass, id);
  if (const Outcome* outcome = std::get_if<Outcome>(&prepared)) return *outcome;
  const Prepared& bake = std::get<Prepared>(prepared);
  QImage image = bakeLayerRaster(bake.request);
  const bool commitable = LayerRasterBakeGuard::shouldCommitBake(image, *bake.request.layer);
  return finish(pass, id, bake, std::move(image), commitable);
}

std::variant<DesignScreenRaster::Prepared, DesignScreenRaster::Outcome> DesignScreenRaster::prepare(
    const PassContext& pass, const QString& id) {
  const DesignLayerPtr layer = layerById(CanvasStateAccessors(s_)._docLayers(), id);
  if (!layer || !layer->visible) return Outcome::skipped;
  const QRectF rect = pass.freeCanvas ? computeDesignLayerRect(*layer, pass.canvas, {.includeImages = false})
                                      : QRectF(QPointF(), pass.canvas);
  if (pass.freeCanvas && !LayerRasterBakeMetrics::bakeWithinCap(rect.size(), pass.scale)) {
    const bool areaOk = LayerRasterBakeMetrics::bakeAreaWithinCap(rect.size(), pass.scale);
    dropEntry(id);
    s_._layerRasterDirtyIds.remove(id);
    DesignScreenTrace(s_)._zrTrace(QStringLiteral("raster.bake_over_cap"),
                                   Json{{"layerId", id.toStdString()},
                                        {"w", rect.width()},
                                        {"h", rect.height()},
                                        {"scale", pass.scale},
                                        {"tetto", areaOk ? "lato" : "area"}});
    return Outcome::overCap;
  }
  const auto& open = DesignScreenCanvasArea(s_)._idTestiInModifica();
  const bool textOpen =
      open && std::any_of(layer->texts.begin(), layer->texts.end(),
                          [&](const TextElementPtr& t) { return t && open->contains(t->id); });
  const LayerRasterBakeCursor counts{static_cast<int>(layer->machineStrokes.size()),
                                     static_cast<int>(layer->strokes.size()),
                                     textOpen ? 0 : static_cast<int>(layer->texts.size())};
  const int fingerprint = bakedTextsFingerprint(layer->texts, counts.texts);
  std::optional<LayerRasterCacheEntry> entry;
  if (s_._layerCache.contains(id) && s_._layerRasterBakeCursor.contains(id) &&
      s_._layerRasterBakeScale.contains(id)) {
    entry = LayerRasterCacheEntry{
        s_._layerCache.value(id), s_._layerRasterBakeCursor.value(id), s_._layerRasterBakeScale.value(id),
        s_._layerCacheRect.contains(id) ? std::optional(s_._layerCacheRect.value(id)) : std::nullopt,
        s_._layerRasterTextsFingerprint.value(id)};
  }
  const bool incremental =
      bakeIsIncremental(*layer, entry, counts, pass.scale, rect, pass.canvas, fingerprint);
  return Prepared{LayerRasterBakeRequest{layer, pass.canvas, rect, pass.scale, pass.pxPerCm, counts,
                                         pass.background, incremental ? entry : std::nullopt},
                  fingerprint, incremental};
}

DesignScreenRaster::Outcome DesignScreenRaster::finish(const PassContext& pass, const QString& id,
                                                       const Prepared& prepared, QImage image,
                                                       bool commitable) {
  if (!commitable) {
    reject(id, prepared.request.counts);
    return Outcome::rejected;
  }
  commit(id, std::move(image), prepared.request, prepared.fingerprint, prepared.incremental, pass.freeCanvas,
         pass.generations.value(id));
  return Outcome::committed;
}

QCoro::Task<bool> DesignScreenRaster::bakeOnWorkers(DesignScreenState& state, const PassContext& pass,
                                                    std::vector<QString> ids, std::set<QString>& first) {
  const AliveToken alive = state._aliveToken();
  const std::shared_ptr<RasterPassRecord> record = editorSideRecord<RasterPassRecord>(state);
  struct Baked {
    QImage image;
    bool commitable = false;
    std::optional<QString> failure;
  };
  struct Running {
    QString id;
    Prepared prepared;
    QFuture<Baked> baked;
  };
  // What the bakes read besides their layers, as it is now: the editor may change a brush
  // or the smudge program while they run.
  const LayerRasterBakeShared shared = layerRasterBakeSharedNow();
  std::vector<Running> running;
  for (const QString& id : ids) {
    std::variant<Prepared, Outcome> prepared = DesignScreenRaster(state).prepare(pass, id);
    if (std::holds_alternative<Outcome>(prepared)) {
      first.erase(id);
      continue;
    }
    Prepared bake = std::get<Prepared>(std::move(prepared));
    // The bake reads a copy of the layer's content: the editor changes layers in place.
    auto job = [request = layerRasterBakeRequestToHandOver(bake.request), shared] {
      Baked out;
      try {
        out.image = bakeLayerRasterOffThread(request, shared);
        out.commitable = LayerRasterBakeGuard::shouldCommitBake(out.image, *request.layer);
      } catch (const std::exception& e) {
        out.failure = QString::fromUtf8(e.what());
      }
      return out;
    };
    QFuture<Baked> baked = QtConcurrent::run(std::move(job));
    running.push_back({id, std::move(bake), std::move(baked)});
  }
  record->firstBake = keptSet(record->firstBake, first);
  for (Running& r : running) {
    Baked baked = co_await r.baked;
    if (!alive.isAlive()) co_return false;
    if (baked.failure) {
      Logger::instance().print(
          u"ZR Design: ",
          QStringLiteral("the bake of layer %1 on a worker failed: %2").arg(r.id, *baked.failure));
      baked.commitable = false;
    }
    // A layer gone meanwhile (deleted, hidden, another sheet shown) keeps no bitmap, and one
    // changed meanwhile none of what it was: a change in place (a colour, a stroke undone)
    // drops the layer's entry, which this bitmap would bring back as current. It waits for
    // the next pass.
    const DesignLayerPtr layer = layerById(CanvasStateAccessors(state)._docLayers(), r.id);
    const bool unchanged = state._layerRasterGeneration.value(r.id) == pass.generations.value(r.id);
    if (layer && layer->visible && unchanged) {
      DesignScreenRaster(state).finish(pass, r.id, r.prepared, std::move(baked.image), baked.commitable);
    }
    if (first.erase(r.id) > 0) record->firstBake = keptSet(record->firstBake, first);
  }
  co_return true;
}

void DesignScreenRaster::commit(const QString& id, QImage image, const LayerRasterBakeRequest& request,
                                int fingerprint, bool incremental, bool freeCanvas, int generation) {
  s_._layerCache.insert(id, std::move(image));
  s_._layerRasterBakeScale.insert(id, request.scale);
  s_._layerRasterBakeCursor.insert(id, request.counts);
  s_._layerRasterTextsFingerprint.insert(id, fingerprint);
  if (freeCanvas) {
    s_._layerCacheRect.insert(id, request.rect);
  } else {
    s_._layerCacheRect.remove(id);
  }
  // A layer invalidated again while its bake ran keeps waiting for the next pass.
  if (s_._layerRasterGeneration.value(id) == generation) s_._layerRasterDirtyIds.remove(id);
  DesignScreenLayerThumb(s_)._invalidateLayerThumb(id);
  s_._layerThumbRefreshQueue.insert(id);
  _azzeraBackoffBake();
  // The wet-mix brushes pick their colour up from the active layer as it is now baked.
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  if (active && active->id == id && s_._penWetMix > 0.000001) {
    startUnawaited(u"ZR Design: ", DesignScreenSettingsBrushes(s_)._refreshWetMixSampler());
  }
  Json fields{{"layerId", id.toStdString()}, {"counts", countsJson(request.counts)},
              {"incremental", incremental},  {"stampBakeReal", true},
              {"bakeTint", "srcIn"},         {"stampPreTint", false}};
  if (freeCanvas) fields["rect"] = rectText(request.rect);
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("raster.bake_commit"), fields);
}

void DesignScreenRaster::reject(const QString& id, const LayerRasterBakeCursor& counts) {
  ++s_._bakeRejectStreak;
  s_._bakeBackoffUntilUs = s_._timers().clock().nowMicros() + backoffMicros(s_._bakeRejectStreak);
  DesignScreenTrace(s_)._zrTrace(
      QStringLiteral("raster.bake_reject"),
      Json{{"layerId", id.toStdString()}, {"counts", countsJson(counts)}, {"streak", s_._bakeRejectStreak}});
}

void DesignScreenRaster::dropEntry(const QString& id) {
  s_._layerCache.remove(id);
  s_._layerRasterBakeScale.remove(id);
  s_._layerCacheRect.remove(id);
  s_._layerRasterBakeCursor.remove(id);
  s_._layerRasterTextsFingerprint.remove(id);
}

void DesignScreenRaster::markDirty(const QString& id) {
  s_._layerRasterDirtyIds.insert(id);
  s_._layerRasterGeneration[id] += 1;
}

bool DesignScreenRaster::anyBakeableDirty() const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return false;
  return std::any_of(layers->items().begin(), layers->items().end(), [this](const DesignLayerPtr& layer) {
    return layer && layer->visible && s_._layerRasterDirtyIds.contains(layer->id);
  });
}

void DesignScreenRaster::_azzeraBackoffBake() {
  s_._bakeRejectStreak = 0;
  s_._bakeBackoffUntilUs.reset();
  s_._bakeBackoffTimer = TimerHandle{};
}

void DesignScreenRaster::_invalidateLayerCache(const QString& layerId, bool replayMetal) {
  DesignScreenLayerThumb(s_)._invalidateLayerThumb(layerId);
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("raster.invalidate"),
                                 Json{{"layerId", layerId.toStdString()}, {"replayMetal", replayMetal}});
  const CanvasStateAccessors a(s_);
  if (DesignScreenMetalDocSync(s_)._metalDocumentMode() || a._metalCanvasOverlayVisible()) {
    // The GPU mirror keeps the pixels; its replay is the mirror's own. No raster bake comes
    // to ask for the thumbnail again, so it is asked for here.
    if (replayMetal) DesignScreenMetalDocSync(s_)._metalDocMarkLayerDirty(layerId);
    DesignScreenLayerThumb(s_)._scheduleLayerThumbRefresh(layerId);
    return;
  }
  if (replayMetal) {
    _flushLayerRasterCacheForLiveEdit(layerId);
    return;
  }
  markDirty(layerId);
  _azzeraBackoffBake();
  _scheduleRasterization();
}

void DesignScreenRaster::_flushLayerRasterCacheForLiveEdit(const QString& layerId) {
  dropEntry(layerId);
  DesignScreenLayerThumb(s_)._invalidateLayerThumb(layerId);
  markDirty(layerId);
  _azzeraBackoffBake();
  _scheduleRasterization();
}

void DesignScreenRaster::_invalidateAllLayerCaches() {
  if (DesignScreenMetalDocSync(s_)._metalDocumentMode()) {
    DesignScreenLayerThumb(s_)._invalidateAllLayerThumbs();
    DesignScreenMetalDocSync(s_)._metalDocMarkAllDirty();
    if (const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers()) {
      for (const DesignLayerPtr& layer : layers->items())
        if (layer) DesignScreenLayerThumb(s_)._scheduleLayerThumbRefresh(layer->id);
    }
    return;
  }
  _dropAllRasterCaches();
  DesignScreenLayerThumb(s_)._invalidateAllLayerThumbs();
}

void DesignScreenRaster::_raiseTickForNothingOnTheSheet() {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  s_._cambioNelFoglio =
      DesignScreenState::CambioNelFoglio{QRectF(), layers ? static_cast<int>(layers->length()) : 0};
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  s_._cambioNelFoglio.reset();
}

std::int64_t DesignScreenRaster::_dropAllRasterCaches() {
  const std::int64_t bytes = _rasterCacheBytes();
  s_._layerCache.clear();
  s_._layerRasterBakeScale.clear();
  s_._layerCacheRect.clear();
  s_._layerRasterBakeCursor.clear();
  s_._layerRasterTextsFingerprint.clear();
  if (DesignScreenMetalDocSync(s_)._metalDocumentMode()) return bytes;
  if (const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers()) {
    for (const DesignLayerPtr& layer : layers->items()) {
      if (layer) markDirty(layer->id);
    }
  }
  _scheduleRasterization();
  return bytes;
}

void DesignScreenRaster::_invalidateImageOnlyLayer(const QString& layerId) {
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("raster.invalidate_image_only"),
                                 Json{{"layerId", layerId.toStdString()}});
  DesignScreenLayerThumb(s_)._scheduleLayerThumbRefresh(layerId);
  if (DesignScreenMetalDocSync(s_)._metalDocumentMode()) {
    DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
    return;
  }
  if (!s_._mounted()) return;
  ++s_._layerCacheVersion;
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

void DesignScreenRaster::_scheduleMetalDocumentReplay(bool) {
  DesignScreenMetalDocSync(s_)._metalDocMarkAllDirty();
}

std::int64_t DesignScreenRaster::_rasterCacheBytes() const {
  std::int64_t bytes = 0;
  for (const QImage& image : s_._layerCache) bytes += std::int64_t{image.width()} * image.height() * 4;
  return bytes;
}

LayerRasterCacheSnapshot DesignScreenRaster::_painterSnapshot() const {
  LayerRasterCacheSnapshot snap;
  snap.version = s_._layerCacheVersion;
  auto images = std::make_shared<std::map<QString, QImage>>();
  for (auto it = s_._layerCache.cbegin(); it != s_._layerCache.cend(); ++it)
    images->emplace(it.key(), it.value());
  snap.images = std::move(images);
  if (!s_._layerCacheRect.isEmpty()) {
    auto rects = std::make_shared<std::map<QString, QRectF>>();
    for (auto it = s_._layerCacheRect.cbegin(); it != s_._layerCacheRect.cend(); ++it)
      rects->emplace(it.key(), it.value());
    snap.rects = std::move(rects);
  }
  auto cursors = std::make_shared<std::map<QString, LayerRasterBakeCursor>>();
  for (auto it = s_._layerRasterBakeCursor.cbegin(); it != s_._layerRasterBakeCursor.cend(); ++it) {
    cursors->emplace(it.key(), it.value());
  }
  snap.cursors = std::move(cursors);
  const std::shared_ptr<RasterPassRecord> record = editorSideRecord<RasterPassRecord>(s_);
  std::set<QString> pending(s_._layerRasterDirtyIds.begin(), s_._layerRasterDirtyIds.end());
  if (!record->pending || *record->pending != pending)
    record->pending = std::make_shared<const std::set<QString>>(std::move(pending));
  snap.pending = record->pending;
  return snap;
}

void DesignScreenRaster::_showHud(const QString& label) {
  s_._hudTimer.cancel();
  CanvasStateAccessors(s_)._hudLabel(label);
  DesignScreenState* state = &s_;
  s_._hudTimer = s_._timers().oneShot(kHudMicros, [state, alive = s_._aliveToken()] {
    if (alive.isAlive() && state->_mounted()) CanvasStateAccessors(*state)._hudLabel(std::nullopt);
  });
}

}  // namespace orv::ui
