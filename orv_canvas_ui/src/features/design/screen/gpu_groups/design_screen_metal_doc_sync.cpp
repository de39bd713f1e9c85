#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"

#include <QStringList>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/selezione_sulla_gpu_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/sheet_change_wait.h"
#include "orv_canvas_ui/src/telemetry/session_sentinel.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr QStringView kLog = u"[metal_doc_sync] ";

QString treDecimali(double v) {
  return QString::number(v, 'f', 3);
}

QString layerCount(qsizetype n) {
  return QString::number(n) + QStringLiteral(" layer");
}

std::vector<DesignLayerPtr> livelliDi(const DesignLayerListPtr& list) {
  std::vector<DesignLayerPtr> out;
  if (!list) return out;
  for (const DesignLayerPtr& layer : list->items())
    if (layer) out.push_back(layer);
  return out;
}

}  // namespace

bool DesignScreenMetalDocSync::_metalDocumentMode() const {
  return metal::MetalCanvasController::nativoInterno() &&
         CanvasStateAccessors(s_)._metalCanvasOverlayVisible();
}

std::shared_ptr<MotoreGpu> DesignScreenMetalDocSync::_motoreUnicoDellaTela() const {
  const metal::MetalCanvasControllerPtr& c = s_._metalCanvas;
  if (!c || !c->textureId()) return nullptr;
  const std::shared_ptr<metal::BinaryMessenger>& channel =
      c->nativo() ? c->nativo() : metal::MetalCanvasController::nativoInterno();
  const auto* host = dynamic_cast<const NativoMotoreUnico*>(channel.get());
  return host ? host->motore(*c->textureId()) : nullptr;
}

bool DesignScreenMetalDocSync::_fusioniSulMotore() const {
  if (const std::shared_ptr<MotoreGpu> engine = _motoreUnicoDellaTela())
    return engine->ensureCapabilities().fusioni();
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  return backend && backend->capabilities().fusioni();
}

std::string DesignScreenMetalDocSync::_fusionePerIlMotore(ImageBlendMode mode) const {
  return _fusioniSulMotore() ? imageBlendModeName(mode).toStdString() : std::string("normal");
}

std::optional<QString> DesignScreenMetalDocSync::_curvaCopreLivelloGpu() const {
  const CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const int index = a._docActiveLayerIdx();
  if (!layers || index < 0 || index >= static_cast<int>(layers->length())) return std::nullopt;
  const DesignLayerPtr& layer = (*layers)[static_cast<std::size_t>(index)];
  // A locked or clipped layer draws through its neighbours: the engine keeps it.
  if (!layer || layer->alphaLock || layer->clippingMask) return std::nullopt;
  const bool filtro = DesignScreenFiltriLivello(s_)._anteprimaFiltroSullaTela().has_value();
  const bool curva = a._selectionRasterMode() == SelectionRasterMode::curves &&
                     editorSideRecord<CurveSulLivello>(s_)->anteprima.has_value();
  if (!filtro && !curva) return std::nullopt;
  return layer->id;
}

QString DesignScreenMetalDocSync::_metalDocFirmaDeiLivelli() const {
  const bool fusioni = _fusioniSulMotore();
  const bool maschere = DesignScreenMaschera(s_)._maschereSulMotore();
  const std::optional<QString> coperto = _curvaCopreLivelloGpu();
  QStringList items;
  for (const DesignLayerPtr& layer : livelliDi(CanvasStateAccessors(s_)._docLayers())) {
    QString item = layer->id + ':' + (layer->visible && layer->id != coperto ? "true" : "false") + ':' +
                   treDecimali(layer->opacity);
    QStringList nonNormali;
    for (const ImageElementPtr& image : layer->images)
      if (image && image->blendMode != ImageBlendMode::normal)
        nonNormali << image->id + '=' + imageBlendModeName(image->blendMode);
    if (fusioni && (layer->blendMode != ImageBlendMode::normal || !nonNormali.isEmpty()))
      item += ':' + imageBlendModeName(layer->blendMode) + ':' + nonNormali.join(',');
    if (layer->clippingMask) item += QStringLiteral(":clip");
    if (layer->alphaLock) item += QStringLiteral(":lock");
    if (const MascheraLivelloPtr& m = layer->maschera)
      item += QStringLiteral(":mask") + (m->accesa ? '1' : '0') + (m->invertita ? '1' : '0') +
              (maschere ? QString() : QStringLiteral("x"));
    if (gruppoConEffetto(*layer))
      item += QStringLiteral(":g") + *layer->groupId + ':' + treDecimali(layer->opacitaGruppo) + ':' +
              imageBlendModeName(layer->fusioneGruppo);
    items << item;
  }
  items << QStringLiteral("active:") + DesignScreenMaschera(s_)._idAttivoSulMotore();
  const std::optional<QString>& selezione = SelezioneSullaGpuRecord::of(s_)->_selezioneSullaGpuId;
  items << QStringLiteral("selezione:") + (selezione ? *selezione : QStringLiteral("null"));
  return items.join('|');
}

void DesignScreenMetalDocSync::_metalDocMarkLayerDirty(const QString& layerId) {
  s_._metalDocDirtyIds.insert(layerId);
  _metalDocScheduleSync();
}

void DesignScreenMetalDocSync::_metalDocMarkAllDirty() {
  s_._metalDocAllDirty = true;
  DesignScreenMetalCheckpoint(s_)._metalCheckpointInvalidateAll();
  _metalDocScheduleSync();
}

bool DesignScreenMetalDocSync::_metalDocSyncCanRunNow() const {
  const CanvasStateAccessors a(s_);
  const bool cambio = s_._metalDocSheetChange != nullptr;
  if (!cambio && s_._drawingPointerId && (a._metalCanvasInputActive() || a._metalCanvasEraserActive()))
    return false;
  if (s_._layerDragHandle || s_._metalGestureCommitting) return false;
  if (!cambio && s_._twoFingerPanEnabled && s_._twoFingerNavActive) return false;
  return !s_._imageHandle;
}

void DesignScreenMetalDocSync::_metalDocScheduleSync() {
  if (!_metalDocumentMode()) return;
  if (!_metalDocSyncCanRunNow()) {
    s_._metalDocSyncDeferred = true;
    return;
  }
  if (s_._metalDocSyncQueued) return;
  s_._metalDocSyncQueued = true;
  DesignScreenState* state = &s_;
  dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken()] {
    if (!alive.isAlive()) return;
    state->_metalDocSyncQueued = false;
    DesignScreenMetalDocSync(*state)._metalDocRunSync();
  });
}

void DesignScreenMetalDocSync::_metalDocResumeDeferredSync() {
  DesignScreenMetalCheckpoint(s_)._metalCheckpointScheduleRefresh();
  if (!s_._metalDocSyncDeferred) return;
  s_._metalDocSyncDeferred = false;
  _metalDocScheduleSync();
}

void DesignScreenMetalDocSync::_metalDocOnBuild() {
  if (!_metalDocumentMode()) return;
  if (!s_._metalDocSentSignature && s_._metalDocRejectedRuns < 3) {
    _metalDocMarkAllDirty();
  } else {
    const QString now = _metalDocFirmaDeiLivelli();
    const std::optional<QString>& last =
        s_._metalDocSentSignature ? s_._metalDocSentSignature : s_._metalDocRejectedSignature;
    if (now != last || _metalDocTextsChanged()) _metalDocScheduleSync();
  }
  _metalDocInstallLiveTransformHook();
  const std::optional<QString>& selected = CanvasStateAccessors(s_)._selectedImageId();
  if (selected != s_._metalDocRememberedSelectedImageId) {
    s_._metalDocRememberedSelectedImageId = selected;
    _metalDocScheduleSync();
  }
  const std::optional<QString> cover = _curvaCopreLivelloGpu();
  if (cover != s_._metalDocRememberedCurveCover) {
    s_._metalDocRememberedCurveCover = cover;
    _metalDocScheduleSync();
  }
  if (s_._metalDocSyncDeferred && _metalDocSyncCanRunNow()) {
    _metalDocResumeDeferredSync();
  } else {
    DesignScreenMetalCheckpoint(s_)._metalCheckpointScheduleRefresh();
  }
}

void DesignScreenMetalDocSync::_metalDocRunSync() {
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  if (!_metalDocumentMode() || !backend || !s_._metalCanvas->handle()) {
    _metalChiudiCambioDiFoglio();
    return;
  }
  if (!_metalDocSyncCanRunNow() || s_._metalDocSyncRunning) {
    s_._metalDocSyncDeferred = true;
    return;
  }
  s_._metalDocSyncRunning = true;
  const std::shared_ptr<const int> sheetChange = s_._metalDocSheetChange;
  // Presents stay unseen until the run ends: the screen never shows a half-rebuilt document.
  const std::shared_ptr<MotoreGpu> engine = _motoreUnicoDellaTela();
  if (engine) engine->tieniLaVista();
  s_._metalDocBatchRejected = false;
  try {
    _metalDocRunSyncBody(*backend);
  } catch (...) {
    _metalDocCleanUpAfterRun(engine != nullptr, engine, sheetChange);
    throw;
  }
  _metalDocCleanUpAfterRun(engine != nullptr, engine, sheetChange);
}

void DesignScreenMetalDocSync::_metalDocCleanUpAfterRun(bool viewHeld,
                                                        const std::shared_ptr<MotoreGpu>& engine,
                                                        const std::shared_ptr<const int>& sheetChange) {
  if (viewHeld) engine->lasciaLaVista();
  s_._metalDocSyncRunning = false;
  s_._metalDocRejectedRuns = s_._metalDocBatchRejected ? s_._metalDocRejectedRuns + 1 : 0;
  if (s_._mounted() && SelezioneSullaGpuRecord::of(s_)->_selezioneDaRidisegnare && s_._selezioneRett) {
    if (const DesignLayerPtr source = DesignScreenCommandHost(s_).findLayerById(s_._selezioneRett->layerId))
      DesignScreenSelezioneSullaGpu(s_)._ridisegnaSelezioneSullaGpu(source);
  }
  if (sheetChange && !s_._metalDocAllDirty) _metalChiudiCambioDiFoglio(sheetChange);
  if (s_._mounted() && s_._metalDocSyncDeferred) _metalDocResumeDeferredSync();
}

void DesignScreenMetalDocSync::_metalDocRunSyncBody(CanvasGpuBackend& backend) {
  const std::vector<DesignLayerPtr> layers = livelliDi(CanvasStateAccessors(s_)._docLayers());
  QSet<QString> present;
  for (const DesignLayerPtr& layer : layers) {
    present.insert(layer->id);
    if (layer->visible && s_._metalDocHiddenEvicted.remove(layer->id)) s_._metalDocDirtyIds.insert(layer->id);
  }
  s_._metalDocHiddenEvicted.intersect(present);

  std::unique_ptr<GpuDocBatch> batch = backend.docBatch();
  QSet<QString> touched;
  // A selection lifted while this run is under way is not in the layer list it sends; the
  // redraw at the end of the run draws it.
  const std::shared_ptr<SelezioneSullaGpuRecord> lifted = SelezioneSullaGpuRecord::of(s_);
  const std::optional<QString> selection = lifted->_selezioneSullaGpuId;
  _metalDocSyncLayerMetadata(backend, batch.get(), touched);
  // The sheet this run shows; the mannequin's canvas is no sheet.
  const CanvasStateAccessors a(s_);
  const DesignCanvasSheetPtr shown = a._onMannequinCanvas() ? nullptr : a._activeCanvasSheet();
  const std::optional<QString> shownSheet = shown ? std::optional<QString>(shown->id) : std::nullopt;
  const QSet<QString> rebuild = s_._metalDocAllDirty ? present : s_._metalDocDirtyIds;
  s_._metalDocAllDirty = false;
  s_._metalDocDirtyIds.clear();
  if (!rebuild.isEmpty()) {
    // The engine gets the new layer list before any ink is written into it.
    _metalDocFlushBatch(*batch, touched);
    SessionSentinel::breadcrumb(QStringLiteral("replay.metal.start"), layerCount(rebuild.size()));
  }
  // The samples of every layer after the first are built on the workers while the engine
  // replays the layers before it.
  LottiInAnticipo anticipo;
  DesignScreenMetalDocument(s_)._avviaLottiInteri(backend, layers, rebuild, anticipo);
  for (const DesignLayerPtr& layer : layers) {
    if (!rebuild.contains(layer->id)) continue;
    DesignScreenMetalDocument(s_)._metalDocReplayLayerInk(backend, layer, &anticipo);
    if (!s_._mounted()) return;
    DesignScreenMaschera(s_)._rigiocaMaschera(backend, *layer);
    if (!s_._mounted()) return;
  }
  if (selection && lifted->_selezioneSullaGpuId == selection && s_._selezioneRett &&
      (lifted->_selezioneDaRidisegnare || rebuild.contains(s_._selezioneRett->layerId))) {
    _metalDocFlushBatch(*batch, touched);
    DesignScreenSelezioneSullaGpu(s_)._rigiocaLivelloSelezione(backend);
    if (!s_._mounted()) return;
  }
  _metalDocSyncImages(*batch, touched);
  if (!s_._mounted()) return;
  if (!rebuild.isEmpty()) SessionSentinel::breadcrumb(QStringLiteral("replay.metal.end"));
  batch->setActiveLayer(DesignScreenMaschera(s_)._idAttivoSulMotore().toStdString());
  _metalDocFlushBatch(*batch, touched);
  if (!s_._mounted() || !s_._metalCanvas || !s_._metalCanvas->handle()) return;
  backend.present();
  _metalDocCompleteEraserHandback(backend);
  if (shownSheet) DesignScreenFinestraGpu(s_)._finestraPresentata(*shownSheet);
  s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
  DesignScreenMetalCheckpoint(s_)._metalCheckpointScheduleRefresh();
}

std::vector<GpuLayerEntry> DesignScreenMetalDocSync::_metalDocLayerEntries() const {
  const std::optional<QString> coperto = _curvaCopreLivelloGpu();
  std::vector<GpuLayerEntry> entries;
  for (const DesignLayerPtr& layer : livelliDi(CanvasStateAccessors(s_)._docLayers())) {
    GpuLayerEntry e;
    e.id = layer->id.toStdString();
    e.visible = layer->visible && layer->id != coperto;
    e.opacity = layer->opacity;
    e.blend = _fusionePerIlMotore(layer->blendMode);
    e.clip = layer->clippingMask;
    e.lock = layer->alphaLock;
    const bool plainGroup =
        !(layer->opacitaGruppo < 0.9999) && layer->fusioneGruppo == ImageBlendMode::normal;
    if (layer->inUnGruppo() && !plainGroup) e.group = layer->groupId->toStdString();
    e.groupOpacity = layer->opacitaGruppo;
    e.groupBlend = _fusionePerIlMotore(layer->fusioneGruppo);
    entries.push_back(std::move(e));
  }
  return DesignScreenSelezioneSullaGpu(s_)._conLivelloSelezione(
      DesignScreenMaschera(s_)._conLivelliMaschera(std::move(entries)));
}

void DesignScreenMetalDocSync::_metalDocSyncLayerMetadata(CanvasGpuBackend& backend, GpuDocBatch* batch,
                                                          QSet<QString>& touched) {
  const std::vector<GpuLayerEntry> entries = _metalDocLayerEntries();
  const QString signature = _metalDocFirmaDeiLivelli();
  if (signature == s_._metalDocSentSignature) return;
  s_._metalDocSentSignature = signature;
  for (const GpuLayerEntry& e : entries) touched.insert(QString::fromStdString(e.id));
  const std::string active = DesignScreenMaschera(s_)._idAttivoSulMotore().toStdString();
  if (batch)
    batch->layerSync(active, entries);
  else
    backend.layerSync(active, entries);
}

void DesignScreenMetalDocSync::_metalDocFlushBatch(GpuDocBatch& batch, QSet<QString>& touched) {
  if (batch.isEmpty()) {
    touched.clear();
    return;
  }
  const QSet<QString> ids = touched;
  touched.clear();
  std::optional<QString> failure;
  try {
    const GpuBatchResult result = batch.flushDetailed();
    if (result.applied >= result.ops) return;
    logLine(kLog, QStringLiteral("docBatch parziale (") + QString::fromStdString(toString(result)) +
                      QStringLiteral("): resync integrale di ") + layerCount(ids.size()));
    SessionSentinel::breadcrumb(QStringLiteral("replay.partial_batch"), layerCount(ids.size()));
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (failure) {
    logLine(kLog, QStringLiteral("docBatch fallito (") + *failure +
                      QStringLiteral("): resync integrale di ") + layerCount(ids.size()));
    SessionSentinel::breadcrumb(QStringLiteral("replay.batch_error"), layerCount(ids.size()));
  }
  _metalDocRecoverFromBatch(ids);
}

void DesignScreenMetalDocSync::_metalDocRecoverFromBatch(const QSet<QString>& layerIds) {
  DesignScreenMetalCheckpoint checkpoint(s_);
  for (const QString& id : layerIds) {
    checkpoint._metalCheckpointInvalidateLayer(id);
    s_._metalDocDirtyIds.insert(id);
  }
  for (const DesignLayerPtr& layer : livelliDi(CanvasStateAccessors(s_)._docLayers())) {
    if (!layerIds.contains(layer->id)) continue;
    s_._metalDocImageKeys.remove(_metalDocTextImageId(layer->id));
    for (const ImageElementPtr& image : layer->images) {
      if (!image) continue;
      s_._metalDocImageKeys.remove(image->id);
      s_._metalDocImagePixels.remove(image->id);
    }
  }
  s_._metalDocSentSignature.reset();
  s_._metalDocRejectedSignature = _metalDocFirmaDeiLivelli();
  s_._metalDocBatchRejected = true;
  const int run = s_._metalDocRejectedRuns + 1;
  if (run > 2) {
    logLine(kLog, QStringLiteral("lotto rifiutato ") + QString::number(run) +
                      QStringLiteral(" passi di fila: non si ritenta fino al prossimo cambio"));
    SessionSentinel::breadcrumb(QStringLiteral("replay.batch_fermo"), layerCount(layerIds.size()));
    return;
  }
  if (s_._mounted()) _metalDocScheduleSync();
}

void DesignScreenMetalDocSync::_metalDocReplayLayerInk(CanvasGpuBackend& backend,
                                                       const DesignLayerPtr& layer) {
  DesignScreenMetalDocument(s_)._metalDocReplayLayerInk(backend, layer);
}

void DesignScreenMetalDocSync::_metalDocCompleteEraserHandback(CanvasGpuBackend& backend) {
  for (const QString& id : s_._metalDocHandbackImages) {
    if (!s_._metalDocImageKeys.contains(id)) continue;
    if (const ImageElementPtr image = DesignScreenMetalDocument(s_)._findImageById(id)) image->offGpu = false;
  }
  s_._metalDocHandbackImages.clear();
  const QSet<QString> detached = s_._metalDocLiveEditImages;
  for (const QString& id : detached) _metalDocRemoveLiveImageFromGpu(backend, id);
}

void DesignScreenMetalDocSync::_metalDocRemoveLiveImageFromGpu(CanvasGpuBackend& backend,
                                                               const QString& imageId) {
  if (!s_._metalDocImageKeys.remove(imageId)) return;
  s_._metalDocImagePixels.remove(imageId);
  backend.imageRemove(imageId.toStdString());
  backend.present();
}

void DesignScreenMetalDocSync::_metalDocMotoreAcceso() {
  if (s_._mounted() && _metalDocumentMode()) _metalDocMarkAllDirty();
}

void DesignScreenMetalDocSync::_metalDocEvictHiddenLayers() {
  DesignScreenMetalCheckpoint checkpoint(s_);
  const std::shared_ptr<MetalGpuBackend> backend = checkpoint._gpuBackend();
  if (!_metalDocumentMode() || !backend || !s_._metalCanvas->handle()) return;
  const std::vector<DesignLayerPtr> layers = livelliDi(CanvasStateAccessors(s_)._docLayers());
  if (layers.empty()) return;
  const int active =
      std::clamp(CanvasStateAccessors(s_)._activeLayerIdx(), 0, static_cast<int>(layers.size()) - 1);
  bool changed = false;
  for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
    const DesignLayer& layer = *layers[static_cast<std::size_t>(i)];
    if (layer.visible || i == active) continue;
    if (!s_._metalDocHiddenEvicted.contains(layer.id)) {
      s_._metalDocHiddenEvicted.insert(layer.id);
      const std::vector<std::string> dropped = s_._metalCheckpoints.invalidate(layer.id);
      if (!dropped.empty()) checkpoint._metalCheckpointRelease(*backend, dropped);
      backend->layerClear(layer.id.toStdString());
      changed = true;
    }
    std::vector<QString> ids{_metalDocTextImageId(layer.id)};
    for (const ImageElementPtr& image : layer.images)
      if (image) ids.push_back(image->id);
    for (const QString& id : ids) {
      if (!s_._metalDocImageKeys.remove(id)) continue;
      s_._metalDocImagePixels.remove(id);
      backend->imageRemove(id.toStdString());
      changed = true;
    }
  }
  if (!changed) return;
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("metal.memoryPressure.evict"),
                                 Json{{"evictedLayers", s_._metalDocHiddenEvicted.size()}});
  backend->present();
}

void DesignScreenMetalDocSync::_metalDocOnMemoryPressure() {
  _metalDocEvictHiddenLayers();
}

void DesignScreenMetalDocSync::_metalApriCambioDiFoglio() {
  if (s_._drawingPointerId || s_._metalDocSheetChange) return;
  s_._metalDocSheetChange = std::make_shared<const int>(0);
}

void DesignScreenMetalDocSync::_metalChiudiCambioDiFoglio(const std::shared_ptr<const int>& cambio) {
  if (!s_._metalDocSheetChange || (cambio && cambio != s_._metalDocSheetChange)) return;
  s_._metalDocSheetChange.reset();
  s_._metalDocSheetChangeStrokes.clear();
  SheetChangeWait::of(s_)->closed();
}

}  // namespace orv::ui
