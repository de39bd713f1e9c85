// One layer drawn alone into a picture with its place on the sheet, and flattening a layer
// into that picture as one undoable step.

#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto_pittore.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/flat_export_inputs.h"
#include "orv_design_core/src/canvas/geometry/layer_content_bounds.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

DesignLayerPtr layerOf(const DesignLayerListPtr& layers, int index) {
  if (!layers || index < 0 || index >= static_cast<int>(layers->length())) return nullptr;
  return (*layers)[static_cast<std::size_t>(index)];
}

// The longest side a flattened layer's picture may have on the device tier.
double tierLongSide(DeviceExportTier tier) {
  switch (tier) {
    case DeviceExportTier::phone:
      return 2400;
    case DeviceExportTier::premium:
      return 3508;
    case DeviceExportTier::tablet:
      break;
  }
  return 2800;
}

}  // namespace

QCoro::Task<std::optional<LayerPng>> DesignScreenExport::_exportLayerPng(int index) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  try {
    const CanvasStateAccessors a(state);
    const bool mannequin = a._onMannequinCanvas();
    const int sheetIndex = state._doc().activeSheetIndex();
    const DesignLayerListPtr layers = _layersForSheetIndex(sheetIndex);
    const DesignLayerPtr layer = layerOf(layers, index);
    if (!layer) co_return std::nullopt;
    const auto& sheets = state._doc().sheets();
    const DesignCanvasSheetPtr sheet = !mannequin && sheetIndex >= 0 && sheetIndex < int(sheets->length())
                                           ? (*sheets)[static_cast<std::size_t>(sheetIndex)]
                                           : nullptr;
    const DesignScreenFloatingSheets floating(state);
    const double widthMm = mannequin ? state._docWidthMm : floating._sheetDocWidthMm(sheetIndex);
    const double heightMm = mannequin ? state._docHeightMm : floating._sheetDocHeightMm(sheetIndex);
    const QSize exportSize =
        computeExportSizeForDocMm(DesignScreenPreferences(state)._exportMaxSidePixels(), heightMm, widthMm);
    QSizeF paint = mannequin ? state._sheetPaintSize : floating._sheetContentPaintSize(sheetIndex);
    if (mannequin && !(paint.width() > 0 && paint.height() > 0)) paint = QSizeF(exportSize);
    if (paint.width() < 1 || paint.height() < 1) co_return std::nullopt;

    auto brushes = _ensureBrushRegistryForExport(layers);
    co_await std::move(brushes);
    if (!alive.isAlive()) co_return std::nullopt;
    const bool freeCanvas = sheet && sheet->freeCanvas;
    std::optional<InchiostroCotto> baked;
    if (!freeCanvas) {
      // Only this layer is baked, at full strength: its opacity and blend stay on the layer.
      const auto alone = std::make_shared<DesignLayerList>(
          std::make_shared<std::vector<DesignLayerPtr>>(1, contentOnly(*layer)));
      auto bake = DesignScreenExport(state)._exportRasterCachesForLayers(paint, alone, widthMm, std::nullopt);
      baked = co_await std::move(bake);
      if (!alive.isAlive()) co_return std::nullopt;
    }
    const QRectF sheetRect(QPointF(), paint);
    const std::optional<QRectF> bounds = layerContentBoundsUnion({layer}, paint, 2.0, false);
    if (freeCanvas && (!bounds || bounds->isEmpty())) co_return std::nullopt;
    QRectF rect = freeCanvas ? *bounds : (bounds ? sheetRect.united(*bounds) : sheetRect);
    double u = 0;
    if (freeCanvas) {
      u = scalaDellaTelaViva(rect.size(), DesignScreenExportGpu(state)._dprDellExport());
      rect = FinestraGpu::sullaGriglia(rect, u);
    } else if (baked && baked->scale.contains(layer->id)) {
      u = baked->scale.value(layer->id);
    } else {
      u = exportSize.width() / paint.width();
    }
    u = std::min(u, tierLongSide(state._exportTierOrDefault()) / std::max(rect.width(), rect.height()));
    const int outW = static_cast<int>(std::round(rect.width() * u));
    const int outH = static_cast<int>(std::round(rect.height() * u));
    if (outW < 1 || outH < 1) co_return std::nullopt;
    if (freeCanvas) {
      auto ink = DesignScreenExportGpu(state)._inchiostroSulGrigio(layer, rect, u);
      baked = co_await std::move(ink);
      if (!alive.isAlive()) co_return std::nullopt;
    }

    const CanvasStateAccessors now(state);
    const std::vector<DesignLayerPtr> list = layers->items();
    const int activeLayer =
        std::clamp(!mannequin ? now._docActiveLayerIdx() : (sheet ? sheet->activeLayerIndex : 0), 0,
                   std::max(0, static_cast<int>(list.size()) - 1));
    const auto at = std::find(list.begin(), list.end(), layer);
    if (at == list.end()) co_return std::nullopt;
    const int paintIndex = static_cast<int>(at - list.begin());
    std::vector<DesignLayerPtr> drawn = list;
    drawn[static_cast<std::size_t>(paintIndex)] = contentOnly(*layer);
    DesignCanvasPainterInputs inputs = flatExportPainterInputs();
    inputs.paintOnlyLayerIndex = paintIndex;
    if (!mannequin && paintIndex == now._docActiveLayerIdx()) {
      inputs.activeStroke = state._liveStroke;
      if (!state._liveMachineDots.empty()) {
        const quint32 colour = state._machineSettings ? state._machineSettings->color : 0xFF000000u;
        inputs.activeMachineStroke = std::make_shared<MachineStroke>(state._liveMachineDots, colour);
      }
    }
    inputs.skipBackgroundFill = true;
    DesignCanvasPainterInputs bakedInputs = inputs;
    if (baked) {
      conInchiostroCotto(bakedInputs, *baked);
      if (freeCanvas) {
        bakedInputs.layerRasterCacheRect =
            std::make_shared<const std::map<QString, QRectF>>(std::map<QString, QRectF>{{layer->id, rect}});
      }
    }
    const double pxPerCm = pxPerCmForDocWidth(paint.width(), widthMm);
    RecordingCanvas canvas;
    canvas.scale(u, u);
    canvas.translate(-rect.left(), -rect.top());
    canvas.save();
    canvas.clipRect(freeCanvas ? rect : sheetRect);
    DesignCanvasPainter(activeLayer, 0x00000000u, drawn, pxPerCm, std::move(bakedInputs))
        .paint(canvas, paint);
    canvas.restore();
    if (!freeCanvas && rect != sheetRect) {
      // Ink beyond the sheet is drawn from its strokes.
      QPainterPath outside;
      outside.addRect(rect);
      QPainterPath inside;
      inside.addRect(sheetRect);
      // The painter's pass for what lies beyond the sheet: the ordinary pass keeps strokes
      // within it.
      inputs.soloFuoriDalFoglio = true;
      canvas.save();
      canvas.clipPath(outside.subtracted(inside));
      DesignCanvasPainter(activeLayer, 0x00000000u, drawn, pxPerCm, std::move(inputs)).paint(canvas, paint);
      canvas.restore();
    }
    const CanvasPicture picture = canvas.finishRecording();
    baked.reset();
    std::optional<QByteArray> png = pictureToPngBytes(picture, outW, outH);
    if (!png) co_return std::nullopt;
    co_return LayerPng{rect, std::move(*png)};
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("layer not exported as PNG"));
  }
  co_return std::nullopt;
}

QCoro::Task<void> DesignScreenExport::_flattenLayerAtAsync(int index) {
  DesignScreenState& state = s_;
  const DesignLayerPtr layer = layerOf(CanvasStateAccessors(state)._docLayers(), index);
  if (!layer) co_return;
  const auto notice = [&state](const char* key) {
    DesignScreenLayout(state)._snack(S::current()->t(QString::fromLatin1(key)));
  };
  if (!_layerHasRasterizableContent(index)) {
    notice("design.layer_flatten_empty");
    co_return;
  }
  const AliveToken alive = state._aliveToken();
  const bool present = co_await DesignScreenMemoryEvict(state)._memBudgetEnsureLayerPixels(layer);
  if (!alive.isAlive()) co_return;
  if (!present) {
    notice("design.estimate_canvas_image_unavailable");
    co_return;
  }
  if (layerOf(CanvasStateAccessors(state)._docLayers(), index) != layer) co_return;
  const std::uint64_t signature = firmaDeiLivelli({layer});
  auto exported = DesignScreenExport(state)._exportLayerPng(index);
  const std::optional<LayerPng> png = co_await std::move(exported);
  if (!alive.isAlive()) co_return;
  QImage picture;
  if (!png || !picture.loadFromData(png->png, "PNG")) {
    notice("design.layer_flatten_failed");
    co_return;
  }
  // Checked again after the picture was drawn: a layer moved, replaced or edited meanwhile
  // is left as it is, and the step undoes to the list as it is now.
  CanvasStateAccessors a(state);
  const DesignLayerListPtr layers = a._docLayers();
  if (layerOf(layers, index) != layer || firmaDeiLivelli({layer}) != signature) co_return;
  const std::vector<DesignLayerPtr> before = layers->items();
  DesignLayerPtr flat = livelloDellaFoto(*layer, picture, png->dove.size());
  flat->images.front()->position = png->dove.topLeft();
  flat->layerKind = layer->layerKind == DesignLayerKind::text ? DesignLayerKind::draft : layer->layerKind;
  flat->isReferenceLayer = layer->isReferenceLayer;
  flat->parentLayerId = layer->parentLayerId;
  flat->clippingMask = layer->clippingMask;
  const auto heldHere = [&](const std::optional<QString>& id) {
    return id && std::any_of(layer->images.begin(), layer->images.end(),
                             [&](const ImageElementPtr& image) { return image->id == *id; });
  };
  DesignScreenCommandHost(state).mutate([&] {
    layers->set(static_cast<std::size_t>(index), flat);
    if (heldHere(a._selectedImageId())) a._selectedImageId(std::nullopt);
  });
  DesignScreenLayersMgmt(state)._commitLayerListHistory(a._docActiveLayerIdx(), layers->items(), before,
                                                        layers);
  DesignScreenRaster(state)._invalidateAllLayerCaches();
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
