#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"

#include <algorithm>
#include <set>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/immagine_toccata.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/selection/membri.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_distorc.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_testi.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"

namespace orv::ui {

void DesignScreenSelezioneRettangolo::_iniziaRettangolo(const PointerEvent& event, QPointF sheetPoint) {
  DesignScreenImageHelpers helpers(s_);
  helpers._clearSelectBodyPending();
  helpers._clearRasterTapTracking();
  s_._marqueePointer = event.pointer;
  s_._marqueeStart = sheetPoint;
  s_._marqueeCurrent = sheetPoint;
  CanvasStateAccessors(s_)._selectedImageId(std::nullopt);
}

bool DesignScreenSelezioneRettangolo::_sulFoglioAttivo(QPointF sheetPoint) const {
  const CanvasStateAccessors a(s_);
  const DesignCanvasSheetPtr sheet = a._activeCanvasSheet();
  if (!s_._activeCanvasSize || (sheet && sheet->freeCanvas)) return false;
  const QSizeF size = *s_._activeCanvasSize;
  return sheetPoint.x() >= 0 && sheetPoint.y() >= 0 && sheetPoint.x() < size.width() &&
         sheetPoint.y() < size.height();
}

void DesignScreenSelezioneRettangolo::_selezionaColRettangolo(const std::optional<QRectF>& rect,
                                                              bool sulFoglio) {
  _lasciaSelezioneRettangolo();
  s_._rettSulFoglio = false;
  CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  std::optional<SelezioneRettangolo> pick;
  if (layer && layer->visible && rect) {
    const std::shared_ptr<const std::set<QString>> editing = DesignScreenCanvasArea(s_)._idTestiInModifica();
    pick = sceltaNelRettangolo(DesignScreenUtils(s_)._textLayoutCanvasSize(), *layer, *rect, editing.get());
  }
  if (sulFoglio && pick && !pick->vuota()) pick = tuttoIlLayer(*layer);
  s_._selectedLayerIds.clear();
  a._layerSelectionAngle(0);
  if (!pick || pick->vuota()) {
    a._selectedLayerBounds(std::nullopt);
  } else {
    _prendiSelezione(*pick, *layer);
  }
  a._selectedImageId(std::nullopt);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenSelezioneRettangolo::_prendiSelezione(const SelezioneRettangolo& pick,
                                                       const DesignLayer& layer) {
  CanvasStateAccessors a(s_);
  editorSideRecord<ImmagineToccata>(s_)->_immagineToccata.reset();
  s_._selezioneRett = pick;
  s_._selectionAlreadyLifted = false;
  a._selectionWorkflow(SelectionWorkflowMode::objectSelect);
  s_._selectedLayerIds.clear();
  a._layerSelectionAngle(0);
  a._selectedLayerBounds(limitiSelezione(pick, layer, DesignScreenUtils(s_)._textLayoutCanvasSize()));
}

void DesignScreenSelezioneRettangolo::_lasciaSelezioneRettangolo() {
  editorSideRecord<ImmagineToccata>(s_)->_immagineToccata.reset();
  if (!s_._selezioneRett) return;
  DesignScreenSelezioneSullaGpu gpu(s_);
  gpu._raggiungiLaPosa();
  const QString layerId = s_._selezioneRett->layerId;
  const bool wasLifted = std::exchange(s_._selectionAlreadyLifted, false);
  s_._selezioneRett.reset();
  gpu._lasciaSelezioneSullaGpu();
  const auto putBack = [&](const DesignLayerListPtr& layers) {
    if (!layers) return;
    for (const DesignLayerPtr& layer : *layers) {
      if (layer->id != layerId) continue;
      for (const DrawStrokePtr& stroke : layer->strokes) stroke->liftedBySelection = false;
      for (const MachineStrokePtr& stroke : layer->machineStrokes) stroke->liftedBySelection = false;
    }
  };
  for (const DesignCanvasSheetPtr& sheet : *s_._doc().sheets()) putBack(s_._doc().layersOf(sheet));
  putBack(s_._doc().mannequinLayers());
  DesignScreenMetalDocSync sync(s_);
  if (!wasLifted || !sync._metalDocumentMode()) return;
  const DesignLayerListPtr shown = CanvasStateAccessors(s_)._docLayers();
  if (!shown || std::none_of(shown->begin(), shown->end(),
                             [&](const DesignLayerPtr& layer) { return layer->id == layerId; }))
    return;
  DesignScreenMetalCheckpoint(s_)._metalCheckpointInvalidateLayer(layerId);
  sync._metalDocMarkLayerDirty(layerId);
}

void DesignScreenSelezioneRettangolo::_sollevaSelezioneSeServe() {
  if (!s_._selezioneRett || s_._selectionAlreadyLifted || s_._livelloInteroSuGpu) return;
  if (const DesignLayerPtr layer = DesignScreenCommandHost(s_).findLayerById(s_._selezioneRett->layerId))
    _sollevaSelezioneDallaGpu(*s_._selezioneRett, layer);
}

void DesignScreenSelezioneRettangolo::_sollevaSelezioneDallaGpu(const SelezioneRettangolo& selezione,
                                                                const DesignLayerPtr& layer) {
  DesignScreenMetalDocSync sync(s_);
  if (!sync._metalDocumentMode()) return;
  s_._selectionAlreadyLifted = true;
  const Membri<DrawStrokePtr> strokes(selezione.tratti);
  const Membri<MachineStrokePtr> machines(selezione.trattiMacchina);
  for (const DrawStrokePtr& stroke : layer->strokes)
    if (strokes.tiene(stroke)) stroke->liftedBySelection = true;
  for (const MachineStrokePtr& stroke : layer->machineStrokes)
    if (machines.tiene(stroke)) stroke->liftedBySelection = true;
  const std::vector<QString>& images = selezione.immagini;
  for (const ImageElementPtr& image : layer->images)
    if (std::find(images.begin(), images.end(), image->id) != images.end()) image->liveOnCpu = true;
  DesignScreenMetalCheckpoint(s_)._metalCheckpointInvalidateLayer(layer->id);
  sync._metalDocMarkLayerDirty(layer->id);
  DesignScreenSelezioneSullaGpu(s_)._sollevaSullaGpu(layer);
}

void DesignScreenSelezioneRettangolo::_riconciliaSelezioneRettangolo() {
  if (!s_._selezioneRett) return;
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  const bool stays = a._tool() == DrawTool::select && !a._selectedImageId() && a._selectedLayerBounds() &&
                     s_._selectedLayerIds.size() < 2 && layer && layer->id == s_._selezioneRett->layerId &&
                     selezioneAncoraValidaIn(*s_._selezioneRett, *layer);
  if (!stays) _lasciaSelezioneRettangolo();
}

const SelezioneRettangolo* DesignScreenSelezioneRettangolo::_selezioneRettPer(
    const DesignLayer& layer) const {
  return s_._selezioneRett && s_._selezioneRett->layerId == layer.id ? &*s_._selezioneRett : nullptr;
}

std::optional<QHash<QString, TestoPresoPrima>> DesignScreenSelezioneRettangolo::_fotografaTestiPresi() const {
  if (!s_._selezioneRett || s_._selezioneRett->testi.empty()) return std::nullopt;
  const DesignLayerPtr layer = DesignScreenCommandHost(s_).findLayerById(s_._selezioneRett->layerId);
  if (!layer) return std::nullopt;
  QHash<QString, TestoPresoPrima> out;
  const std::vector<QString>& ids = s_._selezioneRett->testi;
  for (size_t i = 0; i < layer->texts.size(); ++i) {
    const TextElementPtr& text = layer->texts[i];
    if (std::find(ids.begin(), ids.end(), text->id) == ids.end()) continue;
    out.insert(text->id, TestoPresoPrima{
                             .indice = static_cast<int>(i), .layerId = layer->id, .scatto = *text->copia()});
  }
  return out;
}

void DesignScreenSelezioneRettangolo::_distorciSelezioneVerso(HandleType corner, QPointF point) {
  s_._livelloInteroSuGpu = false;
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  if (!s_._selezioneRett || !s_._layerGestureStartBounds || !layer || layer->id != s_._selezioneRett->layerId)
    return;
  const QSizeF size = DesignScreenUtils(s_)._textLayoutCanvasSize();
  if (!s_._distorsioneSelezione) {
    SessionSentinel::breadcrumb(QStringLiteral("distorci.selezione.inizio"), layer->id);
    s_._distorsioneSelezione = std::make_shared<DistorsioneSelezione>(
        DistorsioneSelezione::da(*s_._selezioneRett, *layer, *s_._layerGestureStartBounds, size));
  }
  const ImageWarpQuad quad =
      s_._quadDistorsione.value_or(ImageWarpQuad::fromRect(*s_._layerGestureStartBounds))
          .withCornerMoved(corner, point);
  s_._quadDistorsione = quad;
  const DistorsioneSelezione& d = *s_._distorsioneSelezione;
  d.applica(*layer, quad, size);
  const std::vector<QString>& images = s_._selezioneRett->immagini;
  const std::optional<QString> first = images.empty() ? std::nullopt : std::optional<QString>(images.front());
  s_._imageWarpImageId = first;
  s_._imageWarpQuad = first ? d.quadImmagine(*first, quad) : std::nullopt;
  s_._objectTransformChanged = true;
  CanvasStateAccessors(s_)._selectedLayerBounds(quad.bounds());
}

QCoro::Task<void> DesignScreenSelezioneRettangolo::_chiudiDistorsioneSelezione() {
  const std::shared_ptr<DistorsioneSelezione> d = std::exchange(s_._distorsioneSelezione, nullptr);
  const std::optional<ImageWarpQuad> quad = std::exchange(s_._quadDistorsione, std::nullopt);
  DesignScreenState& s = s_;
  const DesignLayerPtr layer =
      s._selezioneRett ? DesignScreenCommandHost(s).findLayerById(s._selezioneRett->layerId) : nullptr;
  SessionSentinel::breadcrumb(QStringLiteral("distorci.selezione.cuoci"),
                              QStringLiteral("%1 immagini, %2 tratti")
                                  .arg(d ? static_cast<int>(d->angoliImmagini.size()) : 0)
                                  .arg(d ? static_cast<int>(d->puntiOriginali.size()) : 0));
  const AliveToken alive = s._aliveToken();
  if (d && quad && layer) {
    const std::vector<ImageElementPtr> images = layer->images;
    for (const ImageElementPtr& image : images) {
      const std::optional<ImageWarpQuad> own = d->quadImmagine(image->id, *quad);
      if (!own || !own->isUsable() || !image->image) continue;
      const std::optional<ImageWarpCotto> cotto = co_await bakeImageWarpQuad(*own, *image->image);
      if (!alive.isAlive()) co_return;
      if (!cotto) continue;
      image->image = cotto->image;
      image->position = cotto->bounds.topLeft();
      image->size = cotto->bounds.size();
      image->rotation = 0;
      image->flipX = false;
      image->flipY = false;
    }
  }
  DesignScreenObjectSelect object(s);
  object._clearImageWarpQuad();
  if (layer) DesignScreenRaster(s)._invalidateLayerCache(layer->id, true);
  DesignScreenLayersMgmt(s)._commitObjectTransformHistory(true);
  SessionSentinel::breadcrumb(QStringLiteral("distorci.selezione.fine"));
  CanvasStateAccessors a(s);
  a._layerSelectionAngle(0);
  a._selectedLayerBounds(
      s._selezioneRett && layer
          ? limitiSelezione(*s._selezioneRett, *layer, DesignScreenUtils(s)._textLayoutCanvasSize())
          : object._computeSelectionBounds());
  a._selectedImageId(std::nullopt);
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

}  // namespace orv::ui
