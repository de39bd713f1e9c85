#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <utility>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"

namespace orv::ui {

QString DesignScreenSelezioneSullaGpu::idLivelloSelezione(const QString& layerId) {
  return layerId + QChar(0x241F) + QStringLiteral("selezione");
}

bool DesignScreenSelezioneSullaGpu::_selezioneSullaGpuPossibile() const {
  return finestraGpuDisponibile() && DesignScreenMetalDocSync(s_)._metalDocumentMode() &&
         CanvasStateAccessors(s_)._metalCanvasOverlayVisible();
}

bool DesignScreenSelezioneSullaGpu::_selezioneMostrataSullaGpu() const {
  return r_->_selezioneSullaGpuId && r_->_selezioneMobileSullaGpu;
}

void DesignScreenSelezioneSullaGpu::_sollevaSullaGpu(const DesignLayerPtr& sorgente) {
  if (!sorgente || !_selezioneSullaGpuPossibile()) return;
  r_->_selezioneSullaGpuId = idLivelloSelezione(sorgente->id);
  r_->_selezioneMobileSullaGpu = false;
  _ridisegnaSelezioneSullaGpu(sorgente);
}

void DesignScreenSelezioneSullaGpu::_lasciaSelezioneSullaGpu() {
  r_->_selezioneSullaGpuId.reset();
  r_->_selezioneMobileSullaGpu = false;
  r_->_selezionePosa.reset();
  r_->_selezioneDaRidisegnare = false;
}

std::vector<GpuLayerEntry> DesignScreenSelezioneSullaGpu::_conLivelloSelezione(
    std::vector<GpuLayerEntry> entries) const {
  if (!r_->_selezioneSullaGpuId || !s_._selezioneRett) return entries;
  const std::string source = s_._selezioneRett->layerId.toStdString();
  const auto at =
      std::find_if(entries.begin(), entries.end(), [&](const GpuLayerEntry& e) { return e.id == source; });
  if (at == entries.end()) return entries;
  GpuLayerEntry entry;
  entry.id = r_->_selezioneSullaGpuId->toStdString();
  entry.visible = at->visible;
  entry.opacity = at->opacity;
  entry.blend = at->blend;
  entries.insert(at + 1, std::move(entry));
  return entries;
}

void DesignScreenSelezioneSullaGpu::_ridisegnaSelezioneSullaGpu(const DesignLayerPtr& sorgente) {
  const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s_)._gpuBackend();
  if (!backend || !s_._metalCanvas || !s_._metalCanvas->handle() || !r_->_selezioneSullaGpuId) return;
  if (s_._metalDocSyncRunning) {
    // The sync run that holds the lock redraws the selection when it ends.
    r_->_selezioneDaRidisegnare = true;
    s_._metalDocSyncDeferred = true;
    return;
  }
  s_._metalDocSyncRunning = true;
  try {
    redrawUnderLock(*backend, sorgente);
  } catch (...) {
    s_._metalDocSyncRunning = false;
    if (s_._mounted() && s_._metalDocSyncDeferred) DesignScreenMetalDocSync(s_)._metalDocResumeDeferredSync();
    throw;
  }
  s_._metalDocSyncRunning = false;
  if (s_._mounted() && s_._metalDocSyncDeferred) DesignScreenMetalDocSync(s_)._metalDocResumeDeferredSync();
}

void DesignScreenSelezioneSullaGpu::redrawUnderLock(CanvasGpuBackend& backend,
                                                    const DesignLayerPtr& sorgente) {
  QSet<QString> touched;
  DesignScreenMetalDocSync(s_)._metalDocSyncLayerMetadata(backend, nullptr, touched);
  if (!s_._mounted()) return;
  if (sorgente && s_._metalDocDirtyIds.remove(sorgente->id)) {
    DesignScreenMetalDocument(s_)._metalDocReplayLayerInk(backend, sorgente);
    if (!s_._mounted()) return;
  }
  if (sorgente) {
    _togliDallaGpuLeImmaginiPrese(backend, *sorgente);
    if (!s_._mounted()) return;
  }
  _rigiocaLivelloSelezione(backend);
  if (!s_._mounted() || !s_._metalCanvas || !s_._metalCanvas->handle()) return;
  backend.setActiveLayer(DesignScreenMaschera(s_)._idAttivoSulMotore().toStdString());
  backend.present();
}

void DesignScreenSelezioneSullaGpu::_rigiocaLivelloSelezione(CanvasGpuBackend& backend) {
  r_->_selezioneDaRidisegnare = false;
  if (!r_->_selezioneSullaGpuId || !s_._selezioneRett || !s_._metalCanvas) return;
  const DesignLayerPtr source = DesignScreenCommandHost(s_).findLayerById(s_._selezioneRett->layerId);
  if (!source) return;
  const QString id = *r_->_selezioneSullaGpuId;
  const bool batches = backend.ensureCapabilities().replayBatch();
  if (!s_._mounted() || r_->_selezioneSullaGpuId != id) return;
  const std::optional<std::vector<metal::MetalReplayStroke>> batch =
      batches ? _lottoDellaSelezione(*source) : std::nullopt;
  if (!batch) {
    // The CPU painter shows the lifted strokes, so they must stand where the selection is.
    r_->_selezioneMobileSullaGpu = false;
    _raggiungiLaPosa();
    return;
  }
  const CanvasStateAccessors a(s_);
  const std::optional<QRectF> pose =
      r_->_selezionePosaSospesa ? r_->_selezionePosaSospesa : a._selectedLayerBounds();
  const double angle = a._layerSelectionAngle();
  const std::string layerId = id.toStdString();
  s_._metalCanvas->resetContentTransform(layerId);
  backend.layerClear(layerId);
  const bool inProcess = DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela() != nullptr;
  const bool drawn =
      batch->empty() || backend.strokeReplayBatch(metal::MetalStrokeBatchCodec::encode(*batch, inProcess),
                                                  layerId, a._anniPelle());
  if (!s_._mounted() || r_->_selezioneSullaGpuId != id) return;
  // The replay left the engine holding the last lifted stroke's brush.
  DesignScreenMetalPointer(s_)._rimettiConfigDelloStrumento();
  if (!s_._mounted() || r_->_selezioneSullaGpuId != id) return;
  r_->_selezioneMobileSullaGpu = drawn && pose.has_value();
  r_->_selezionePosa = pose;
  r_->_selezioneAngoloPosa = angle;
  if (r_->_selezioneMobileSullaGpu) _spostaSelezioneSullaGpu(false);
  if (s_._mounted()) s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

std::optional<std::vector<metal::MetalReplayStroke>> DesignScreenSelezioneSullaGpu::_lottoDellaSelezione(
    const DesignLayer& layer) const {
  const RigiocoDeiTratti builder = DesignScreenMetalDocument(s_)._rigiocoVivo();
  const bool inProcess = DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela() != nullptr;
  const auto* window = dynamic_cast<const FinestraGpu*>(s_._metalGeometry.get());
  std::vector<metal::MetalReplayStroke> list;
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (!stroke->liftedBySelection || MetalCanvasBrushBridge::nonSullaGpu(*stroke)) continue;
    if (window && !trattoToccaLaFinestra(*stroke, window->rettangolo())) continue;
    const std::optional<metal::MetalReplayBrushConfig> config = builder.configDelLotto(*stroke);
    if (!config) return std::nullopt;
    list.push_back(builder.lottoDelTratto(*stroke, *config, inProcess, RigiocoDeiTratti::isNeedle(*stroke)));
  }
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    if (!stroke->liftedBySelection || stroke->dots.empty()) continue;
    if (window && !macchinaToccaLaFinestra(*stroke, window->rettangolo())) continue;
    list.push_back(builder.lottoMacchina(*stroke));
  }
  return list;
}

void DesignScreenSelezioneSullaGpu::_spostaSelezioneSullaGpu(bool presenta) {
  if (!_selezioneMostrataSullaGpu() || !r_->_selezionePosa || !s_._metalCanvas || !s_._metalCanvas->handle())
    return;
  const std::array<double, 6> f =
      DesignScreenMetalDocument(s_)._affineDallaPosa(r_->_selezionePosa, r_->_selezioneAngoloPosa);
  // A GPU window re-bases the move to its own origin before the native scale.
  const std::array<double, 6> n =
      s_._metalGeometry->logicalAffineToNative(f[0], f[1], f[2], f[3], f[4], f[5]);
  s_._metalCanvas->setContentTransform(n[0], n[1], n[2], n[3], n[4], n[5],
                                       r_->_selezioneSullaGpuId->toStdString());
  if (presenta) s_._metalCanvas->present();
}

void DesignScreenSelezioneSullaGpu::_raggiungiLaPosa(const std::optional<QRectF>& target) {
  if (!r_->_selezionePosaSospesa) return;
  const QRectF owed = *std::exchange(r_->_selezionePosaSospesa, std::nullopt);
  const std::optional<QRectF> to = target ? target : CanvasStateAccessors(s_)._selectedLayerBounds();
  if (to && *to != owed)
    DesignScreenObjectSelect(s_)._applyLayerBoundsTransform(owed, *to, {.soloTratti = true});
}

void DesignScreenSelezioneSullaGpu::_togliDallaGpuLeImmaginiPrese(CanvasGpuBackend& backend,
                                                                  const DesignLayer& layer) {
  for (const ImageElementPtr& image : layer.images) {
    if (!image || !image->liveOnCpu || !s_._metalDocImageKeys.remove(image->id)) continue;
    s_._metalDocImagePixels.remove(image->id);
    backend.imageRemove(image->id.toStdString());
    if (!s_._mounted()) return;
  }
}

}  // namespace orv::ui
