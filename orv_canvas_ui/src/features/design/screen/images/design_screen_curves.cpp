// The select tool's raster edit mode and curves on a layer.

#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_design_core/src/photo/image_histogram.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The place of the CPU fallback of a layer rendering in the fallback counter.
constexpr int kFallbackLayerRendering = 2;

DesignLayerPtr activeSheetLayerAt(DesignScreenState& s, int index) {
  const DesignLayerListPtr layers = s._doc().layersForSheet(s._doc().activeSheetIndex());
  if (!layers || index < 0 || index >= static_cast<int>(layers->length())) return nullptr;
  return (*layers)[static_cast<std::size_t>(index)];
}

bool hasContent(const DesignLayer& layer) {
  return !layer.strokes.empty() || !layer.machineStrokes.empty() || !layer.texts.empty() ||
         !layer.images.empty();
}

void dropPreview(DesignScreenState& s) {
  const std::shared_ptr<CurveSulLivello> curves = editorSideRecord<CurveSulLivello>(s);
  curves->timer.cancel();
  curves->anteprima.reset();
}

}  // namespace

std::optional<QString> DesignScreenImageRasterEdit::_photoEditTargetLabel() const {
  const CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const int index = a._docActiveLayerIdx();
  if (!layers || index < 0 || index >= static_cast<int>(layers->length())) return std::nullopt;
  return nomeLivelloMostrato((*layers)[static_cast<std::size_t>(index)]->name);
}

void DesignScreenImageRasterEdit::_onSelectionRasterMode(SelectionRasterMode mode) {
  CanvasStateAccessors a(s_);
  const SelectionRasterMode from = a._selectionRasterMode();
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("select.raster_mode"),
                                 Json{{"from", selectionRasterModeName(from).toStdString()},
                                      {"to", selectionRasterModeName(mode).toStdString()}});
  const bool leavingClone = from == SelectionRasterMode::clone && mode != SelectionRasterMode::clone;
  const bool leavingCurves = from == SelectionRasterMode::curves && mode != SelectionRasterMode::curves;
  const bool enteringCurves = mode == SelectionRasterMode::curves && from != SelectionRasterMode::curves;
  std::optional<QString> imageId;
  std::optional<int> layerToActivate;
  if (enteringCurves) {
    if (const ImageElementPtr image = DesignScreenSelezioneAlTocco(s_)._immagineDellaSelezione()) {
      imageId = image->id;
      const DesignLayerListPtr layers = a._docLayers();
      for (std::size_t i = 0; layers && i < layers->length(); ++i) {
        const auto& images = (*layers)[i]->images;
        if (std::find(images.begin(), images.end(), image) != images.end()) {
          layerToActivate = static_cast<int>(i);
          break;
        }
      }
    }
  }
  if (leavingCurves) DesignScreenFotoPro(s_)._fotoProChiudi();
  if (enteringCurves && s_._selezioneRett) {
    DesignScreenSelezioneRettangolo(s_)._lasciaSelezioneRettangolo();
    a._selectedLayerBounds(std::nullopt);
  }
  DesignScreenImageHelpers helpers(s_);
  DesignScreenCommandHost(s_).mutate([&] {
    if (layerToActivate) a._docActiveLayerIdx(*layerToActivate);
    if (leavingCurves) dropPreview(s_);
    a._selectionRasterMode(mode);
    if (mode != SelectionRasterMode::none) {
      a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
      a._selectedImageId(std::nullopt);
      helpers._clearContour();
    }
    helpers._clearMarquee();
    s_._floodPreviewMask.clear();
    s_._floodPreviewWidth = 0;
    s_._floodPreviewHeight = 0;
    s_._floodPreviewImageId.reset();
    if (leavingClone) s_._cloneSourceSet = false;
  });
  _abortCloneStroke();
  if (enteringCurves) {
    DesignScreenFotoPro(s_)._stencilManoChiudi();
    DesignScreenRitocco(s_)._ritoccoChiudi();
    if (imageId) helpers._selectImageState(imageId);
    startUnawaited(u"ZR Design: ", DesignScreenFotoPro(s_)._fotoProApri(imageId));
  }
  if (enteringCurves || leavingCurves) DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenImageRasterEdit::_scheduleCurvePreviewRebuild() {
  if (CanvasStateAccessors(s_)._selectionRasterMode() != SelectionRasterMode::curves) return;
  const std::shared_ptr<CurveSulLivello> curves = editorSideRecord<CurveSulLivello>(s_);
  if (curves->fotoProImmagineId) return;
  DesignScreenState* state = &s_;
  curves->timer =
      s_._timers().oneShot(CurveSulLivello::kPreviewDelayMicros, [state, alive = s_._aliveToken()] {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", DesignScreenImageRasterEdit(*state)._rebuildCurvePreviewAsync());
      });
}

QCoro::Task<void> DesignScreenImageRasterEdit::_rebuildCurvePreviewAsync() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  const CanvasStateAccessors a(s);
  if (!alive.isAlive() || a._selectionRasterMode() != SelectionRasterMode::curves) co_return;
  const std::optional<QSizeF> size = s._activeCanvasSize;
  if (!size || size->width() < 2 || size->height() < 2) co_return;
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer || !hasContent(*layer)) co_return;
  auto render = DesignScreenImageRasterEdit(s)._rasterizeSingleLayerForCurvePreview(
      a._docActiveLayerIdx(), *size, DesignScreenFiltriLivello(s)._pixelPerCm());
  const std::optional<QImage> rendering = co_await std::move(render);
  if (!rendering || !alive.isAlive()) co_return;
  if (!s._fotoProSession.istogramma) {
    auto compute = ImageHistogram::compute(*rendering);
    std::optional<ImageHistogram> histogram = co_await std::move(compute);
    if (!alive.isAlive()) co_return;
    FotoProSession& session = s._fotoProSession;
    if (histogram && session.aperta) {
      session.istogramma = std::move(histogram);
      session.notifyListeners();
    }
  }
  auto process = DesignScreenFotoPro(s)._fotoProProcessa(*rendering);
  const std::optional<QImage> adjusted = co_await std::move(process);
  if (!adjusted || !alive.isAlive()) co_return;
  DesignScreenCommandHost(s).mutate([&] { editorSideRecord<CurveSulLivello>(s)->anteprima = *adjusted; });
}

QCoro::Task<std::optional<QImage>> DesignScreenImageRasterEdit::_rasterizeSingleLayerForCurvePreview(
    int index, QSizeF size, double pixelsPerCm) {
  DesignScreenState& s = s_;
  const DesignLayerPtr layer = activeSheetLayerAt(s, index);
  if (!layer) co_return std::nullopt;
  if (std::optional<QImage> fromGpu = DesignScreenImageRasterEdit(s)._curvaLivelloDallaGpu(*layer, size))
    co_return fromGpu;
  RegistroDelRipiego::segna(kFallbackLayerRendering);
  const CanvasStateAccessors a(s);
  const bool active = index == a._docActiveLayerIdx();
  co_return layerPicture(*layer, size, pixelsPerCm, active ? s._liveStroke : nullptr);
}

QCoro::Task<void> DesignScreenImageRasterEdit::_applyCurvesAdjustment() {
  DesignScreenState& s = s_;
  if (s._fotoProSession.adjustments == PhotoAdjustments::identity()) co_return;
  const AliveToken alive = s._aliveToken();
  CanvasStateAccessors a(s);
  const auto notice = [&s](const char* key) {
    DesignScreenLayout(s)._snack(S::current()->t(QString::fromLatin1(key)));
  };
  const DesignLayerPtr layer = a._activeLayer();
  const std::optional<QSizeF> size = s._activeCanvasSize;
  if (!size || !layer || !hasContent(*layer)) {
    notice("design.layer_flatten_empty");
    co_return;
  }
  const int index = a._docActiveLayerIdx();
  auto render = DesignScreenImageRasterEdit(s)._rasterizeSingleLayerForCurvePreview(
      index, *size, DesignScreenFiltriLivello(s)._pixelPerCm());
  const std::optional<QImage> rendering = co_await std::move(render);
  std::optional<QImage> adjusted;
  if (rendering && alive.isAlive()) {
    auto process = DesignScreenFotoPro(s)._fotoProProcessa(*rendering);
    adjusted = co_await std::move(process);
  }
  if (!alive.isAlive()) co_return;
  if (!adjusted) {
    notice("design.layer_flatten_failed");
    co_return;
  }
  // The list may have changed while the layer was rendered: the layer is found again.
  const DesignLayerListPtr layers = a._docLayers();
  const std::vector<DesignLayerPtr> before = layers->items();
  const auto at = std::find(before.begin(), before.end(), layer);
  if (at == before.end()) co_return;
  DesignLayerPtr flat = livelloDellaFoto(*layer, *adjusted, *size);
  flat->blendMode = ImageBlendMode::normal;
  DesignScreenCommandHost(s).mutate([&] {
    dropPreview(s);
    a._selectionRasterMode(SelectionRasterMode::none);
    layers->set(static_cast<std::size_t>(at - before.begin()), flat);
    a._selectedImageId(std::nullopt);
    a._selectedLayerBounds(std::nullopt);
  });
  DesignScreenFotoPro(s)._fotoProChiudi();
  DesignScreenLayersMgmt(s)._commitLayerListHistory(a._docActiveLayerIdx(), layers->items(), before, layers);
  DesignScreenRaster(s)._invalidateLayerCache(flat->id, true);
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
