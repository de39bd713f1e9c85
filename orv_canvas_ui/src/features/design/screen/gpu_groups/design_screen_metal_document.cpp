#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"

#include <QtConcurrent>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_incremental_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

bool outside(QPointF p, const QRectF& r) {
  // A coordinate that is not a number fails every comparison, so it counts as outside.
  return !(p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom());
}

bool skippedLive(const DrawStroke& stroke, const QSet<quint64>& sheetChange) {
  return stroke.liftedBySelection || sheetChange.contains(stroke.identita.valore());
}

}  // namespace

LottiInAnticipo::~LottiInAnticipo() {
  for (QFuture<Esito>& future : futures_) future.waitForFinished();
}

void LottiInAnticipo::avvia(const QString& layerId, const RigiocoDeiTratti& builder, bool inProcess,
                            DesignLayerPtr layer, QSet<quint64> sheetChange) {
  auto build = [builder, inProcess, layer = std::move(layer), sheetChange = std::move(sheetChange)] {
    Esito out;
    try {
      out.coda = DesignScreenMetalDocument::_codaInUnLotto(builder, inProcess, *layer, 0, 0, sheetChange);
    } catch (...) {
      out.errore = std::current_exception();
    }
    return out;
  };
  futures_.insert(layerId, QtConcurrent::run(std::move(build)));
}

std::optional<CodaInUnLotto> LottiInAnticipo::prendi(const QString& layerId) {
  const auto it = futures_.find(layerId);
  if (it == futures_.end()) return std::nullopt;
  Esito esito = it->takeResult();
  futures_.erase(it);
  if (esito.errore) std::rethrow_exception(esito.errore);
  return std::move(esito.coda);
}

RigiocoDeiTratti DesignScreenMetalDocument::_rigiocoVivo() const {
  return RigiocoDeiTratti(s_._metalGeometry, DesignScreenSettingsBrushes(s_)._penStrokeBrushId(),
                          pennelliDelProgettoDa(s_._loadedBrushes), CanvasStateAccessors(s_)._anniPelle());
}

bool DesignScreenMetalDocument::_inProcesso() const {
  return DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela() != nullptr;
}

QRectF DesignScreenMetalDocument::_metalSheetEscapeRect() const {
  const QSizeF size =
      DesignScreenFloatingSheets(s_)._sheetContentPaintSize(CanvasStateAccessors(s_)._activeCanvasSheetIdx());
  return QRectF(QPointF(0, 0), size).adjusted(-2, -2, 2, 2);
}

bool DesignScreenMetalDocument::_strokeEscapesSheet(const DrawStroke& stroke, const QRectF& rect) {
  if (rect.width() <= 4 || rect.height() <= 4) return false;
  return std::any_of(stroke.points.begin(), stroke.points.end(),
                     [&](const StrokePoint& p) { return outside(p.position(), rect); });
}

bool DesignScreenMetalDocument::_machineStrokeEscapesSheet(const MachineStroke& stroke, const QRectF& rect) {
  if (rect.width() <= 4 || rect.height() <= 4) return false;
  return std::any_of(stroke.dots.begin(), stroke.dots.end(),
                     [&](const MachineDot& d) { return outside(d.position, rect); });
}

void DesignScreenMetalDocument::_metalDocReplayLayerInk(CanvasGpuBackend& backend,
                                                        const DesignLayerPtr& layer,
                                                        LottiInAnticipo* anticipo) {
  if (!s_._metalBatcher) return;
  const QRectF rect = _metalSheetEscapeRect();
  const bool documentMode = DesignScreenMetalDocSync(s_)._metalDocumentMode();
  for (const DrawStrokePtr& stroke : layer->strokes)
    stroke->escapesSheet = (documentMode || !stroke->isEraser) && _strokeEscapesSheet(*stroke, rect);
  for (const MachineStrokePtr& stroke : layer->machineStrokes)
    stroke->escapesSheet = _machineStrokeEscapesSheet(*stroke, rect);
  const MetalLayerResyncPlan plan = prepareMetalLayerResync(backend, s_._metalCheckpoints, *layer);
  if (!s_._mounted()) return;
  backend.setActiveLayer(layer->id.toStdString());
  if (!_metalReplayTailBatched(backend, *layer, plan, anticipo) && s_._mounted()) {
    for (std::size_t i = plan.s; i < layer->strokes.size(); ++i) {
      if (!skippedLive(*layer->strokes[i], s_._metalDocSheetChangeStrokes))
        _metalReplayDrawStroke(*layer->strokes[i]);
    }
    for (std::size_t j = plan.m; j < layer->machineStrokes.size(); ++j) {
      if (!layer->machineStrokes[j]->liftedBySelection) _metalReplayMachineStroke(*layer->machineStrokes[j]);
    }
  }
  // The replay left the engine holding the last replayed stroke's brush.
  DesignScreenMetalPointer(s_)._rimettiConfigDelloStrumento();
}

bool DesignScreenMetalDocument::_metalReplayTailBatched(CanvasGpuBackend& backend, const DesignLayer& layer,
                                                        const MetalLayerResyncPlan& plan,
                                                        LottiInAnticipo* anticipo) {
  if (!backend.ensureCapabilities().replayBatch()) return false;
  std::optional<CodaInUnLotto> coda =
      anticipo && plan.s == 0 && plan.m == 0 ? anticipo->prendi(layer.id) : std::nullopt;
  if (!coda)
    coda = _codaInUnLotto(_rigiocoVivo(), _inProcesso(), layer, static_cast<std::size_t>(plan.s),
                          static_cast<std::size_t>(plan.m), s_._metalDocSheetChangeStrokes);
  if (!*coda) return false;
  if ((*coda)->empty()) return true;
  return backend.strokeReplayBatch(std::move(**coda), layer.id.toStdString(),
                                   CanvasStateAccessors(s_)._anniPelle());
}

void DesignScreenMetalDocument::_avviaLottiInteri(CanvasGpuBackend& backend,
                                                  const std::vector<DesignLayerPtr>& layers,
                                                  const QSet<QString>& rebuild,
                                                  LottiInAnticipo& anticipo) const {
  if (!s_._metalBatcher || !backend.ensureCapabilities().replayBatch()) return;
  const RigiocoDeiTratti builder = _rigiocoVivo();
  const bool inProcess = _inProcesso();
  bool first = true;
  for (const DesignLayerPtr& layer : layers) {
    if (!rebuild.contains(layer->id) || s_._metalCheckpoints.planFor(*layer).snapshotId) continue;
    if (std::exchange(first, false)) continue;
    anticipo.avvia(layer->id, builder, inProcess, layer, s_._metalDocSheetChangeStrokes);
  }
}

CodaInUnLotto DesignScreenMetalDocument::_codaInUnLotto(const RigiocoDeiTratti& builder, bool inProcess,
                                                        const DesignLayer& layer, std::size_t fromStroke,
                                                        std::size_t fromMachine,
                                                        const QSet<quint64>& sheetChange) {
  std::vector<metal::MetalReplayStroke> list;
  for (std::size_t i = fromStroke; i < layer.strokes.size(); ++i) {
    const DrawStroke& stroke = *layer.strokes[i];
    if (skippedLive(stroke, sheetChange) || MetalCanvasBrushBridge::nonSullaGpu(stroke)) continue;
    const std::optional<metal::MetalReplayBrushConfig> config = builder.configDelLotto(stroke);
    // One stroke the blob cannot carry sends the whole tail through the live calls, so the
    // strokes keep their order.
    if (!config) return std::nullopt;
    list.push_back(builder.lottoDelTratto(stroke, *config, inProcess, RigiocoDeiTratti::isNeedle(stroke)));
  }
  for (std::size_t j = fromMachine; j < layer.machineStrokes.size(); ++j) {
    const MachineStroke& stroke = *layer.machineStrokes[j];
    if (!stroke.liftedBySelection && !stroke.dots.empty()) list.push_back(builder.lottoMacchina(stroke));
  }
  if (list.empty()) return std::vector<std::uint8_t>{};
  return metal::MetalStrokeBatchCodec::encode(list, inProcess);
}

void DesignScreenMetalDocument::_metalReplayDrawStroke(const DrawStroke& stroke) {
  if (stroke.points.empty() || MetalCanvasBrushBridge::nonSullaGpu(stroke) || !s_._metalCanvas) return;
  metal::MetalCanvasController& controller = *s_._metalCanvas;
  const RigiocoDeiTratti builder = _rigiocoVivo();
  const bool needle = builder.applicaPennello(controller, stroke);
  builder.iniziaTratto(controller, stroke);
  for (const std::vector<metal::MetalPointerSample>& piece : aPezziDa512(builder.campioni(stroke, needle)))
    controller.appendPointerSamples(piece);
  _metalSvuotaSenzaIlVivo();
  controller.endStroke();
}

void DesignScreenMetalDocument::_metalReplayMachineStroke(const MachineStroke& stroke) {
  if (stroke.dots.empty() || !s_._metalCanvas) return;
  metal::MetalCanvasController& controller = *s_._metalCanvas;
  const RigiocoDeiTratti builder = _rigiocoVivo();
  builder.applicaPennelloMacchina(controller, stroke);
  controller.beginStroke();
  for (const std::vector<metal::MetalPointerSample>& piece :
       aPezziDa512(builder.campioniMacchina(stroke, RigiocoDeiTratti::raggioMacchina(stroke))))
    controller.appendPointerSamples(piece);
  _metalSvuotaSenzaIlVivo();
  controller.endStroke();
}

void DesignScreenMetalDocument::_metalSvuotaSenzaIlVivo() {
  // During a sheet change a live stroke may be under way: its samples stay its own.
  if (s_._metalDocSheetChange || !s_._metalBatcher || s_._metalBatcher->pendingCount() == 0) return;
  startUnawaited(u"ZR Design: ", s_._metalBatcher->flush());
}

std::array<double, 6> DesignScreenMetalDocument::_affineDallaPosa(const std::optional<QRectF>& start,
                                                                  double startAngle) const {
  const CanvasStateAccessors a(s_);
  const std::optional<QRectF>& now = a._selectedLayerBounds();
  if (!start || !now || start->width() < 1 || start->height() < 1) return {1, 0, 0, 1, 0, 0};
  const double sx = now->width() / start->width();
  const double sy = now->height() / start->height();
  const double tx0 = now->left() - start->left() * sx;
  const double ty0 = now->top() - start->top() * sy;
  const double r = a._layerSelectionAngle() - startAngle;
  if (!(std::abs(r) > 1e-6)) return {sx, 0, 0, sy, tx0, ty0};
  const double c = std::cos(r);
  const double s = std::sin(r);
  const double cx = now->center().x();
  const double cy = now->center().y();
  return {c * sx,
          s * sx,
          -s * sy,
          c * sy,
          c * tx0 - s * ty0 + cx - c * cx + s * cy,
          s * tx0 + c * ty0 + cy - s * cx - c * cy};
}

ImageElementPtr DesignScreenMetalDocument::_findImageById(const QString& imageId) const {
  return DesignScreenCommandHost(s_).findImageById(imageId);
}

void DesignScreenMetalDocument::_metalAttaccaColpiDalVivo(const DrawStrokePtr& stroke, bool continua) {
  std::vector<metal::MetalPointerSample>& record = s_._metalLiveSamples;
  if (stroke && !stroke->points.empty() && !record.empty()) {
    const metal::MetalCanvasGeometry& geometry = *s_._metalGeometry;
    const auto native = [&](std::size_t i) {
      const metal::MetalPointerSample at =
          geometry.sampleFromLogicalScalars(logicoDellaTela(geometry, stroke->points[i].position()));
      return QPointF(at.x, at.y);
    };
    const std::size_t n = stroke->points.size();
    auto vivo = std::make_shared<CampioniDalVivo>();
    vivo->campioni.reserve(record.size() * 6);
    for (const metal::MetalPointerSample& s : record) {
      for (const double v : {s.x, s.y, s.pressure, s.tilt, s.azimuth, s.timestampSec})
        vivo->campioni.push_back(v);
    }
    vivo->riferimenti = {native(0), native(n / 2), native(n - 1)};
    stroke->vivo = std::move(vivo);
  }
  if (continua && record.size() > 1) record.erase(record.begin(), record.end() - 1);
}

}  // namespace orv::ui
