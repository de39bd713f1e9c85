#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_export.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto_pittore.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_stencil_queue.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/flat_export_inputs.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

// A sheet without a frame of its own and an editor that has not laid out yet.
constexpr QSizeF kStencilFallbackPaint(794, 1123);

void showStencilSection(DesignScreenState& s) {
  if (ProviderContainer* container = s._container(); container && !container->isDisposed())
    container->notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::stencil);
}

}  // namespace

QString stencilSourceLabel(const std::vector<DesignLayerPtr>& layers) {
  if (layers.size() == 1) return layers.front()->name;
  return QString::number(layers.size()) + QStringLiteral(" layers");
}

std::optional<int> DesignScreenStencilExport::_sheetIndexForSelectionKey(const QString& key) const {
  const int count = static_cast<int>(s_._doc().sheets()->length());
  if (key.startsWith(QStringLiteral("float:"))) {
    bool ok = false;
    const int n = key.mid(6).toInt(&ok);
    if (!ok || n < 0 || n >= count) return std::nullopt;
    return n;
  }
  if (key.startsWith(QStringLiteral("zone:"))) {
    const auto& zones = s_._doc().motherZoneSheetIndices;
    const auto it = zones.find(DesignScreenBridgeZones::_sectionForName(key.mid(5)));
    if (it == zones.end()) return std::nullopt;
    return it->second;
  }
  return s_._doc().activeSheetIndex();
}

QSet<QString>& DesignScreenStencilExport::_selectedLayerIdsForKey(const QString& key) {
  return s_._selectedLayerIdsByKey[key];
}

void DesignScreenStencilExport::_toggleLayerStencilSelection(const QString& key, const QString& layerId,
                                                             bool selected) {
  bool resync = false;
  DesignScreenCommandHost(s_).mutate([&] {
    QSet<QString>& ids = _selectedLayerIdsForKey(key);
    if (selected) {
      ids.insert(layerId);
    } else {
      ids.remove(layerId);
    }
    const QSet<QString> chosen = ids;
    if (chosen.isEmpty()) s_._selectedLayerIdsByKey.remove(key);
    const std::optional<int> sheet = _sheetIndexForSelectionKey(key);
    if (!sheet || *sheet != s_._doc().activeSheetIndex()) return;
    CanvasStateAccessors a(s_);
    s_._selectedLayerIds = chosen;
    a._layerSelectionAngle(0);
    a._selectedLayerBounds(chosen.size() >= 2 ? DesignScreenObjectSelect(s_)._computeMultiLayerBounds()
                                              : std::nullopt);
    if (chosen.size() < 2) return;
    if (a._tool() != DrawTool::select) {
      CanvasPointerStrokeTeardown(s_)._teardownForToolChange(DrawTool::select);
      DesignScreenToolbarCommands(s_)._armaSelezioneTenendoLImmagine();
      resync = true;
    }
    a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  });
  if (resync) DesignScreenMetalPointer(s_)._resyncMetalToolConfig();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

bool DesignScreenStencilExport::_layersContainText(const std::vector<DesignLayerPtr>& layers) {
  return std::any_of(layers.begin(), layers.end(),
                     [](const DesignLayerPtr& layer) { return layer && !layer->texts.empty(); });
}

QCoro::Task<void> DesignScreenStencilExport::_exportSelectedLayersToStencil(QString key) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const auto held = s._selectedLayerIdsByKey.constFind(key);
  const QSet<QString> ids = held == s._selectedLayerIdsByKey.constEnd() ? QSet<QString>() : *held;
  if (ids.isEmpty()) co_return;
  const std::optional<int> sheet = _sheetIndexForSelectionKey(key);
  if (!sheet) co_return;
  std::vector<DesignLayerPtr> layers;
  for (const DesignLayerPtr& layer : CanvasStateAccessors(s)._sheetLayers(*sheet)->items())
    if (layer && ids.contains(layer->id)) layers.push_back(layer);
  if (layers.empty()) co_return;
  const QString label = stencilSourceLabel(layers);
  std::optional<QImage> image;
  try {
    auto raster = DesignScreenStencilExport(s)._rasterizeSheetLayersImage(*sheet, ids);
    image = co_await std::move(raster);
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("stencil of the sheet's layers not made"));
    co_return;
  }
  if (!alive.isAlive()) co_return;
  if (!image) {
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.improve_needs_content")));
    co_return;
  }
  const auto clearTicks = [&s, &key] {
    DesignScreenCommandHost(s).mutate([&] { s._selectedLayerIdsByKey.remove(key); });
    DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  };
  if (_layersContainText(layers)) {
    DesignScreenStencilExport(s)._addRasterToStencilWorkshop(*image, label);
    clearTicks();
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.stencil_sent_direct")), 3, true);
    co_return;
  }
  auto queue = DesignScreenStencilQueue(s)._queueStencilFromImage(label, std::move(*image));
  const bool queued = co_await std::move(queue);
  // A job the back end did not take leaves the ticks for another try.
  if (alive.isAlive() && queued) clearTicks();
}

QSizeF DesignScreenStencilExport::_sheetPaintSize(int sheetIndex) const {
  return DesignScreenFloatingSheets(s_)._sheetPaintSize(sheetIndex,
                                                        s_._activeCanvasSize.value_or(kStencilFallbackPaint));
}

QCoro::Task<std::optional<QImage>> DesignScreenStencilExport::_rasterizeSheetLayersImage(
    int sheetIndex, QSet<QString> layerIds, double scala, std::optional<std::vector<DesignLayerPtr>> strati) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  if (sheetIndex < 0 || sheetIndex >= static_cast<int>(s._doc().sheets()->length())) co_return std::nullopt;
  if (!strati && layerIds.isEmpty()) co_return std::nullopt;
  std::vector<DesignLayerPtr> list;
  if (strati) {
    list = *strati;
  } else {
    for (const DesignLayerPtr& layer : CanvasStateAccessors(s)._sheetLayers(sheetIndex)->items())
      if (layer && layer->visible && layerIds.contains(layer->id)) list.push_back(layer);
  }
  if (list.empty()) co_return std::nullopt;
  const DesignScreenFloatingSheets floating(s);
  const QSizeF paint = _sheetPaintSize(sheetIndex);
  if (paint.width() < 2 || paint.height() < 2) co_return std::nullopt;
  const double widthMm = floating._sheetDocWidthMm(sheetIndex);
  const double pxPerCm = paint.width() > 0 && widthMm > 0 ? paint.width() / (widthMm / 10) : 40;
  const auto layers = std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(list));

  auto brushes = DesignScreenExport(s)._ensureBrushRegistryForExport(layers);
  co_await std::move(brushes);
  if (!alive.isAlive()) co_return std::nullopt;
  auto images = DesignScreenExport(s)._ensureLayerImagesForExport(layers);
  co_await std::move(images);
  if (!alive.isAlive()) co_return std::nullopt;
  auto bake = DesignScreenExport(s)._exportRasterCachesForLayers(paint, layers, widthMm, std::nullopt);
  std::optional<InchiostroCotto> baked = co_await std::move(bake);
  if (!alive.isAlive()) co_return std::nullopt;

  DesignCanvasPainterInputs inputs = flatExportPainterInputs();
  inputs.skipBackgroundFill = true;
  if (baked) conInchiostroCotto(inputs, *baked);
  RecordingCanvas canvas;
  canvas.scale(scala, scala);
  DesignCanvasPainter(static_cast<int>(list.size()) - 1, 0x00000000u, list, pxPerCm, std::move(inputs))
      .paint(canvas, paint);
  const CanvasPicture picture = canvas.finishRecording();
  baked.reset();
  const int w = static_cast<int>(std::round(paint.width() * scala));
  const int h = static_cast<int>(std::round(paint.height() * scala));
  if (w < 1 || h < 1) co_return std::nullopt;
  QImage out = picture.toImage(QSize(w, h));
  if (out.isNull()) co_return std::nullopt;
  co_return out;
}

void DesignScreenStencilExport::_addRasterToStencilWorkshop(const QImage& image, const QString& label) {
  DesignScreenSettingsStencil settings(s_);
  const QSizeF cm = settings._estimateStencilArtworkSizeCm(image);
  showStencilSection(s_);
  DesignScreenCommandHost(s_).mutate(
      [&] { settings._setStencilPlacementFromImage(image, label, cm.width(), cm.height()); });
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
}

}  // namespace orv::ui
