// The one off-screen road of flat pictures: which sheet an export draws, what must be in
// memory first, the layers baked for the painter, and the picture drawn at its print size.

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto_pittore.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/flat_export_inputs.h"
#include "orv_design_core/src/canvas/geometry/layer_content_bounds.h"
#include "orv_design_core/src/canvas/layer_raster_baker.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/file/png_dpi.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_guard.h"
#include "orv_design_core/src/painter_rules/layer_raster_bake_metrics.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

constexpr double kA4Aspect = 210.0 / 297.0;

bool isInked(const DesignLayerPtr& layer) {
  return layer && layer->visible && (!layer->strokes.empty() || !layer->machineStrokes.empty());
}

// Ends the photo pin however the export leaves.
struct PinHeld {
  DesignScreenState* state;
  AliveToken alive;
  ~PinHeld() {
    if (alive.isAlive()) DesignScreenMemoryBudget(*state)._memBudgetFotoFinita();
  }
};

}  // namespace

int DesignScreenExport::_exportTargetSheetIdx(bool preferActiveFloatingSheet,
                                              std::optional<WorkspaceMegaSection> section) {
  const auto motherOf = [this](WorkspaceMegaSection zone) -> std::optional<int> {
    DesignScreenBridgeZones(s_)._ensureMotherZoneSheets();
    const auto& indices = CanvasStateAccessors(s_)._motherZoneSheetIndices();
    const auto it = indices.find(zone);
    return it == indices.end() ? std::nullopt : std::optional(it->second);
  };
  if (section) {
    if (const std::optional<int> at = motherOf(*section)) return *at;
  }
  const int active = s_._doc().activeSheetIndex();
  if (preferActiveFloatingSheet && DesignScreenFloatingSheets(s_)._activeSheetIsFloating()) return active;
  const WorkspaceMegaSection current = s_._disposing ? WorkspaceMegaSection::editor : s_._workspaceSection();
  switch (current) {
    case WorkspaceMegaSection::editor:
    case WorkspaceMegaSection::stencil:
    case WorkspaceMegaSection::genera:
    case WorkspaceMegaSection::testo:
    case WorkspaceMegaSection::simulazione:
      if (const std::optional<int> at = motherOf(current)) return *at;
      break;
    default:
      break;
  }
  return active;
}

QCoro::Task<void> DesignScreenExport::_ensureBrushRegistryForExport(DesignLayerListPtr) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  co_await DesignScreenSettingsBrushes(state)._initBrushRegistry();
  if (!alive.isAlive()) co_return;
  co_await DesignBrushFactory::ensureDefaultsLoaded();
}

QCoro::Task<void> DesignScreenExport::_ensureLayerImagesForExport(DesignLayerListPtr layers) {
  DesignScreenState& state = s_;
  if (!layers) co_return;
  const AliveToken alive = state._aliveToken();
  for (const DesignLayerPtr& layer : layers->items()) {
    if (!layer) continue;
    const std::vector<ImageElementPtr> images = layer->images;
    for (const ImageElementPtr& image : images) {
      if (!image || image->image) continue;
      const bool reloaded = co_await DesignScreenMemoryEvict(state)._memBudgetReloadFromBundle(image);
      if (!alive.isAlive()) co_return;
      if (reloaded) {
        DesignScreenMemoryBudget(state)._mem().pinned.try_emplace(image);
        continue;
      }
      if (!image->url || image->url->isEmpty()) continue;
      const QString url = *image->url;
      std::optional<QImage> loaded = co_await _loadNetworkImage(state, url);
      if (!alive.isAlive()) co_return;
      if (loaded && !loaded->isNull()) {
        image->image = std::move(*loaded);
      } else {
        Logger::instance().print(QStringLiteral("ZR Design export image decode failed (") + url +
                                 QStringLiteral("): no image"));
      }
    }
  }
}

QCoro::Task<std::optional<InchiostroCotto>> DesignScreenExport::_exportRasterCachesForLayers(
    QSizeF paintSize, DesignLayerListPtr layers, double sheetWidthMm, std::optional<double> bakeScaleMax) {
  DesignScreenState& state = s_;
  const std::vector<DesignLayerPtr> list = layers ? layers->items() : std::vector<DesignLayerPtr>{};
  if (!CanvasStateAccessors(state)._metalCanvasOverlayVisible()) {
    const LayerRasterCacheSnapshot view = DesignScreenRaster(state)._painterSnapshot();
    const bool needed = std::any_of(list.begin(), list.end(), [&](const DesignLayerPtr& layer) {
      if (!isInked(layer)) return false;
      if (!view.images || !view.images->contains(layer->id)) return true;
      if (!view.cursors) return true;
      const auto cursor = view.cursors->find(layer->id);
      return cursor == view.cursors->end() ||
             cursor->second.strokes != static_cast<int>(layer->strokes.size()) ||
             cursor->second.machines != static_cast<int>(layer->machineStrokes.size());
    });
    if (!needed) co_return std::nullopt;
  }
  const AliveToken alive = state._aliveToken();
  // While the editor closes its engine goes with it: the CPU bakes at once, so the last
  // save's picture is drawn before the editor's state is taken down.
  if (!state._disposing) {
    // Made outside the co_await: g++ 12 destroys temporaries made inside one twice.
    auto gpu = DesignScreenExportGpu(state)._cuociColMotoreUnico(paintSize, layers, kPostoEsportazione,
                                                                 bakeScaleMax);
    std::optional<InchiostroCotto> baked = co_await std::move(gpu);
    if (!alive.isAlive()) co_return std::nullopt;
    if (baked && !baked->cache.isEmpty()) co_return baked;
  }

  double scale = LayerRasterBakeMetrics::bakeScale(DesignScreenExportGpu(state)._dprDellExport(),
                                                   std::clamp(state._exportPixelScale, 1, 3));
  if (bakeScaleMax && *bakeScaleMax < scale) scale = *bakeScaleMax;
  const double pxPerCm = pxPerCmForDocWidth(paintSize.width(), sheetWidthMm);
  InchiostroCotto out;
  for (const DesignLayerPtr& layer : list) {
    if (!isInked(layer)) continue;
    LayerRasterBakeRequest request;
    request.layer = layer;
    request.canvasSize = paintSize;
    request.rect = QRectF(QPointF(), paintSize);
    request.scale = scale;
    request.pxPerCm = pxPerCm;
    request.counts = LayerRasterBakeCursor{static_cast<int>(layer->machineStrokes.size()),
                                           static_cast<int>(layer->strokes.size()), 0};
    QImage image = bakeLayerRaster(request);
    if (image.isNull() || !LayerRasterBakeGuard::shouldCommitBake(image, *layer)) continue;
    out.cache.insert(layer->id, std::move(image));
    out.cursor.insert(layer->id, request.counts);
    out.scale.insert(layer->id, scale);
  }
  if (out.cache.isEmpty()) co_return std::nullopt;
  co_return out;
}

QCoro::Task<std::optional<QByteArray>> DesignScreenExport::_exportCanvas(ExportCanvasOptions options) {
  DesignScreenState& state = s_;
  DesignScreenMemoryBudget(state)._memBudgetFotoIniziata();
  const PinHeld pin{&state, state._aliveToken()};
  const AliveToken alive = state._aliveToken();
  try {
    const int longSide = options.maxSide.value_or(DesignScreenPreferences(state)._exportMaxSidePixels());
    const CanvasStateAccessors a(state);
    const bool mannequin = a._onMannequinCanvas();
    const int sheetIndex = mannequin
                               ? state._doc().activeSheetIndex()
                               : options.sheetIdx.value_or(_exportTargetSheetIdx(false, options.section));
    const auto& sheets = state._doc().sheets();
    const bool inList = sheetIndex >= 0 && sheetIndex < static_cast<int>(sheets->length());
    if (!mannequin && !inList) co_return std::nullopt;
    const DesignCanvasSheetPtr sheet = inList ? (*sheets)[static_cast<std::size_t>(sheetIndex)] : nullptr;
    const DesignScreenFloatingSheets floating(state);
    const DesignLayerListPtr layers = mannequin ? a._mannequinLayers() : a._sheetLayers(sheetIndex);
    const double widthMm = mannequin ? state._docWidthMm : floating._sheetDocWidthMm(sheetIndex);
    const double heightMm = mannequin ? state._docHeightMm : floating._sheetDocHeightMm(sheetIndex);
    const double usedWidthMm = options.exportFormatWidthMm.value_or(widthMm);
    const double usedHeightMm = options.exportFormatHeightMm.value_or(heightMm);
    if (!(usedWidthMm > 0) || !(usedHeightMm > 0) || longSide < 1) co_return std::nullopt;
    const QSize sized = computeExportSizeForDocMm(longSide, usedHeightMm, usedWidthMm);
    QSizeF pixels(sized);
    QSizeF paint = mannequin ? state._sheetPaintSize : floating._sheetContentPaintSize(sheetIndex);
    if (mannequin && !(paint.width() > 0 && paint.height() > 0)) paint = pixels;
    if (sheet && sheet->sceneOrigin && !sheet->freeCanvas && !options.forceA4Frame && !options.forThumbnail &&
        paint.width() > 0 && paint.height() > 0) {
      const double r = paint.width() / paint.height();
      pixels = r >= 1 ? QSizeF(longSide, longSide / r) : QSizeF(longSide * r, longSide);
    }
    const int w = static_cast<int>(std::round(pixels.width()));
    const int h = static_cast<int>(std::round(pixels.height()));
    if (w < 1 || h < 1 || !(paint.width() > 0 && paint.height() > 0)) co_return std::nullopt;

    std::optional<double> bakeScaleMax;
    if (options.forThumbnail) bakeScaleMax = std::max(0.25, w / paint.width());
    auto brushes = _ensureBrushRegistryForExport(layers);
    co_await std::move(brushes);
    if (!alive.isAlive()) co_return std::nullopt;
    auto images = DesignScreenExport(state)._ensureLayerImagesForExport(layers);
    co_await std::move(images);
    if (!alive.isAlive()) co_return std::nullopt;
    auto bake = DesignScreenExport(state)._exportRasterCachesForLayers(paint, layers, widthMm, bakeScaleMax);
    std::optional<InchiostroCotto> baked = co_await std::move(bake);
    if (!alive.isAlive()) co_return std::nullopt;

    const CanvasStateAccessors now(state);
    const std::vector<DesignLayerPtr> list = layers ? layers->items() : std::vector<DesignLayerPtr>{};
    const bool activeSheet = !mannequin && sheetIndex == state._doc().activeSheetIndex();
    const int lastLayer = std::max(0, static_cast<int>(list.size()) - 1);
    const int activeLayer = std::clamp(
        activeSheet || mannequin ? now._docActiveLayerIdx() : (sheet ? sheet->activeLayerIndex : 0), 0,
        lastLayer);

    DesignCanvasPainterInputs inputs = flatExportPainterInputs();
    if (activeSheet) {
      inputs.activeStroke = state._liveStroke;
      if (!state._liveMachineDots.empty()) {
        const quint32 ink = state._machineSettings ? state._machineSettings->color : 0xFF000000u;
        inputs.activeMachineStroke = std::make_shared<MachineStroke>(state._liveMachineDots, ink);
      }
    }
    inputs.excludeReferenceContent = options.soloDisegno || !options.includeReferenceContent;
    inputs.excludeMeasureContent = true;
    if (baked) conInchiostroCotto(inputs, *baked);

    QRectF frame(QPointF(), paint);
    if (options.forceA4Frame) {
      const double r = paint.width() / paint.height();
      const QSizeF size = r > kA4Aspect ? QSizeF(paint.width(), paint.width() / kA4Aspect)
                                        : QSizeF(paint.height() * kA4Aspect, paint.height());
      frame = QRectF(QPointF((paint.width() - size.width()) / 2, (paint.height() - size.height()) / 2), size);
    } else if (options.forThumbnail) {
      std::vector<DesignLayerPtr> shown;
      std::copy_if(list.begin(), list.end(), std::back_inserter(shown),
                   [](const DesignLayerPtr& l) { return l && l->visible; });
      const double pad = 0.03 * std::max(paint.width(), paint.height());
      const std::optional<QRectF> content = layerContentBoundsUnion(shown, paint, pad);
      if (content && !content->isEmpty()) frame = *content;
    }
    double s = w / paint.width();
    int outW = w;
    int outH = h;
    if (options.forceA4Frame || options.forThumbnail) {
      // A frame wider or taller than the long side is fitted whole within it.
      const double longest = std::max(frame.width(), frame.height()) * s;
      if (longest > longSide) s *= longSide / longest;
      outW = std::clamp(static_cast<int>(std::round(frame.width() * s)), 1, longSide);
      outH = std::clamp(static_cast<int>(std::round(frame.height() * s)), 1, longSide);
    }
    RecordingCanvas canvas;
    canvas.scale(s, s);
    if (options.forceA4Frame || options.forThumbnail) {
      canvas.translate(-frame.left(), -frame.top());
      if (options.forceA4Frame) {
        CanvasPaint white;
        white.color = 0xFFFFFFFFu;
        canvas.drawRect(frame, white);
      }
    } else if (sheet && !sheet->sceneOrigin && !sheet->freeCanvas && !mannequin) {
      canvas.clipRect(QRectF(QPointF(), paint));
    }
    DesignCanvasPainter(activeLayer, 0xFFFFFFFFu, list, pxPerCmForDocWidth(paint.width(), widthMm),
                        std::move(inputs))
        .paint(canvas, paint);
    const double pixelsPerInch = outW / (usedWidthMm / 25.4);
    const auto perMetre = static_cast<std::int64_t>(std::round(pixelsPerInch * 39.3701));
    // The picture holds its own copies of what it draws: it is drawn and encoded off the
    // user-interface thread, and its bytes come back even when the editor closed meanwhile.
    auto encode = [picture = canvas.finishRecording(), outW, outH, perMetre]() -> std::optional<QByteArray> {
      const std::optional<QByteArray> png = pictureToPngBytes(picture, outW, outH);
      if (!png) return std::nullopt;
      return injectPngDpi(withoutPngChunk(*png, "pHYs"), perMetre);
    };
    baked.reset();
    co_return co_await runOnWorker(std::move(encode));
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("ZR Design export canvas failed: ") +
                             QString::fromUtf8(error.what()));
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> DesignScreenExport::_exportFotogrammaReplay(int longSide) {
  return _exportCanvas({.maxSide = longSide, .section = WorkspaceMegaSection::editor, .soloDisegno = true});
}

}  // namespace orv::ui
