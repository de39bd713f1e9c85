#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"

#include <qcoro/qcorofuture.h>
#include <QPromise>

#include <algorithm>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/design/gpu/barra_del_tratto_vivo.h"
#include "orv_canvas_ui/src/features/design/gpu/draw_tool_uses_metal_ink.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_gpu_backend.h"
#include "orv_canvas_ui/src/features/design/gpu/pressione_della_penna.h"
#include "orv_canvas_ui/src/features/design/gpu/regolazioni_sul_motore.h"
#include "orv_canvas_ui/src/features/design/gpu/rigioco_dei_tratti.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_checkpoint.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contour_cut.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/sheet_change_wait.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello_intelligente.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simmetria_dal_vivo.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/sampler_live_stroke.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/painter_rules/wet_stroke_flow_buffer.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

// The bar of the needle stroke under the pen: one stroke is drawn at a time, on the
// interface's thread.
BarraDelTrattoVivo& barraViva() {
  static BarraDelTrattoVivo barra;
  return barra;
}

BarraDeiMazzi& barraDeiMazzi() {
  static BarraDeiMazzi barra;
  return barra;
}

bool hasHandle(const DesignScreenState& s) {
  return s._metalCanvas && s._metalCanvas->handle();
}

// The steps that open a GPU stroke, in order; each wait checks the editor is still there.
QCoro::Task<> beginSteps(DesignScreenState& s, AliveToken alive) {
  if (s._metalPendingStrokeEnd) {
    co_await DesignScreenMetalPointer::_afterPendingStrokeEnd(s);
    if (!alive.isAlive()) co_return;
  }
  // Samples drawn meanwhile stay in the batcher until the new sheet is on the engine.
  if (s._metalDocSheetChange) {
    QFuture<void> change = SheetChangeWait::of(s)->until(s._metalDocSheetChange);
    co_await change;
    if (!alive.isAlive()) co_return;
  }
  if (DesignScreenMetalDocSync(s)._metalDocumentMode()) {
    if (const std::shared_ptr<MetalGpuBackend> backend = DesignScreenMetalCheckpoint(s)._gpuBackend())
      backend->setActiveLayer(DesignScreenMaschera(s)._idAttivoSulMotore().toStdString());
  }
  if (hasHandle(s)) DesignScreenSimmetriaDalVivo(s)._metalIniziaTrattoConSpecchi(*s._metalCanvas);
}

QCoro::Task<> settle(std::shared_ptr<QPromise<void>> promise, QCoro::Task<> steps) {
  try {
    co_await std::move(steps);
  } catch (...) {
    promise->setException(std::current_exception());
  }
  promise->finish();
}

}  // namespace

std::optional<double> BarraDeiMazzi::avanza(QPointF centro) {
  if (ultimo_)
    if (const std::optional<double> a = barra_.avanza(*ultimo_, centro)) angolo_ = a;
  ultimo_ = centro;
  return angolo_;
}

std::vector<metal::MetalPointerSample> campioniDeiMazzi(const metal::MetalCanvasGeometry& geometry,
                                                        const std::vector<MachineDot>& dots, std::size_t n,
                                                        double pressure, std::int64_t timeUs,
                                                        BarraDeiMazzi& barra) {
  std::vector<metal::MetalPointerSample> out;
  for (std::size_t i = 0; n > 0 && i + n <= dots.size(); i += n) {
    QPointF sum;
    double opacity = 0;
    for (std::size_t j = i; j < i + n; ++j) {
      sum += dots[j].position;
      opacity += dots[j].o;
    }
    const double count = static_cast<double>(n);
    const QPointF centro = sum / count;
    const double azimut = barra.avanza(centro).value_or(dots[i].da);
    out.push_back(RigiocoDeiTratti::conPressioneDellAgo(
        geometry.sampleFromLogicalScalars(logicoDellaTela(geometry, centro), pressure,
                                          std::clamp(opacity / count, 0.0, 1.0), azimut,
                                          static_cast<double>(timeUs) / 1e6),
        pressure));
  }
  return out;
}

void DesignScreenMetalPointer::_applyDrawTool(DrawTool tool) {
  DesignScreenContourCut(s_)._releaseContourExtractedPiece();
  DesignScreenGrigliaDeformazione(s_)._lasciaPiegaPerCambioStrumento(tool == DrawTool::select);
  CanvasPointerStrokeTeardown(s_)._teardownForToolChange(tool);
  CanvasStateAccessors a(s_);
  if (s_._drawingPointerId && a._metalCanvasInputActive() && !drawToolUsesMetalInk(tool)) {
    startUnawaited(u"ZR Design: ", _suspendMetalLiveStroke(s_));
  }
  a._tool(tool);
  _resyncMetalToolConfig();
}

void DesignScreenMetalPointer::_resyncMetalToolConfig() {
  const CanvasStateAccessors a(s_);
  if (a._metalCanvasEraserActive()) {
    _syncMetalEraserConfig();
  } else if (a._metalCanvasInputActive()) {
    _syncMetalBrushConfig();
  }
}

void DesignScreenMetalPointer::_rimettiConfigDelloStrumento() {
  if (CanvasStateAccessors(s_)._tool() == DrawTool::eraser)
    _syncMetalEraserConfig();
  else
    _syncMetalBrushConfig();
}

void DesignScreenMetalPointer::_syncMetalBrushConfig() {
  if (!hasHandle(s_)) return;
  const CanvasStateAccessors a(s_);
  const ToolState& tool = a._toolState();
  const bool machineInk = a._useMachineInk();
  const bool samplerInk = a._activeMachineSamplerInk();
  // In machine mode the sampler lays one hit per sample, so the engine must not space
  // them again: the replay of a needle stroke draws it the same way.
  const TattooMachineSettingsPtr settings = machineInk || samplerInk ? a._activeSamplerSettings() : nullptr;
  QString brushId = tool.brushId;
  if (settings && machineInk) {
    brushId = machineBrushId(settings->needle);
  } else if (settings) {
    brushId = DesignScreenSettingsBrushes(s_)._penStrokeBrushId();
  }
  DesignScreenStrokeTuningHud hud(s_);
  MetalBrushInputs in;
  in.machineSimulation = settings != nullptr;
  if (settings && samplerInk && !machineInk) in.penNeedleCount = hud._penNeedleCountFromSlider();
  in.agoPx = a._agoPxDelTratto();
  in.pelle = a._pelleDelTratto().value_or(0);
  in.anni = a._anniPelle();
  if (!settings) in.regolazioni = regolazioniDelPennello(brushId);
  // As the live stroke has it: the pen's speed opacity, never for a needle stamp, and the
  // pen's wet mix (a machine's hits carry none), so a wet brush picks up the paper while it is
  // drawn as its replay does.
  in.penSpeedOpacity = !settings && s_._penSpeedOpacity && !brushId.startsWith(QLatin1String("pen.tip."));
  in.wetMix = machineInk ? 0.0 : s_._penWetMix;
  MetalCanvasBrushBridge::applyForBrushId(
      brushId, *s_._metalCanvas, settings ? settings->color : tool.penInk(),
      settings ? hud._effectiveMetalStampRadiusPx(*settings) : tool.penWidth,
      s_._metalGeometry->nativeScale(), in);
}

void DesignScreenMetalPointer::_metalResetGpuDocumentDisplay() {
  DesignScreenMetalDocSync sync(s_);
  if (sync._metalDocumentMode()) {
    // Layers of the new document may carry the ids, and so the signature, of the old one's.
    sync._metalApriCambioDiFoglio();
    sync._metalDocMarkAllDirty();
  } else {
    if (!CanvasStateAccessors(s_)._metalCanvasOverlayVisible())
      DesignScreenRaster(s_)._invalidateAllLayerCaches();
    if (s_._metalCanvas && s_._metalCanvas->handle()) {
      s_._metalCanvas->clear();
      s_._metalCanvas->present();
    }
  }
  if (s_._mounted()) s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

void DesignScreenMetalPointer::_pushMetalLiveRadius() {
  const CanvasStateAccessors a(s_);
  if (a._tool() == DrawTool::eraser) {
    _syncMetalEraserConfig();
    return;
  }
  if (!hasHandle(s_)) return;
  // The whole brush again: the engine's radius of a width depends on the brush.
  _syncMetalBrushConfig();
}

void DesignScreenMetalPointer::_syncMetalEraserConfig() {
  if (!hasHandle(s_)) return;
  const CanvasStateAccessors a(s_);
  MetalCanvasBrushBridge::applyEraser(*s_._metalCanvas, a._eraserBrushId(), !a._eraserHard(),
                                      a._eraserWidth(), s_._metalGeometry->nativeScale(),
                                      a._eraserStrength());
}

void DesignScreenMetalPointer::_metalBeginDocumentStroke(const PointerEvent& event) {
  CanvasStateAccessors a(s_);
  DesignScreenStroke stroke(s_);
  const QPointF deposit = stroke._inkDepositFromPointer(event);
  const DesignLayerPtr active = a._activeLayer();
  s_._metalStrokeLayerId = active ? active->id : QString();
  a._penSmoothTip(stroke._stylusSceneFromPointer(event));
  s_._lastSamplerTime.reset();
  s_._lastStabilizerTime.reset();
  DesignScreenStrokeGesture(s_)._resetQuickShapeHoldProgress();
  CanvasPointerStrokeCommit commit(s_);
  commit._takeGestureSegments();
  commit._takeGestureSegmentsCreatedLayer();
  if (!a._activeMachineSamplerInk() && !a._useMachineInk()) {
    penDocumentStroke(event, deposit);
  } else {
    machineDocumentStroke(event, deposit);
  }
}

void DesignScreenMetalPointer::penDocumentStroke(const PointerEvent& event, QPointF deposit) {
  CanvasStateAccessors a(s_);
  const bool penInk = DesignScreenStrokeGesture(s_)._toolUsesPenInk();
  if (penInk && s_._penWetMix > 1e-6) s_._wetFlowBuffer->clear();
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(event, PointerPhase::down);
  const double tilt = mgmt._pointerTilt01(event);
  if (penInk && s_._penWetMix > 1e-6) {
    startUnawaited(u"ZR Design: ", DesignScreenSettingsBrushes(s_)._refreshWetMixSampler());
  }
  const ToolState& tool = a._toolState();
  const QString brush = DesignScreenSettingsBrushes(s_)._penStrokeBrushId();
  const bool needleStamp = brush.startsWith(QLatin1String("pen.tip."));
  auto live = std::make_shared<DrawStroke>();
  live->points.emplace_back(deposit, pressure, tilt, stylusAzimuthFromPointer(event));
  live->color = tool.penInk();
  live->width = tool.penWidth;
  live->penSpeedOpacity = s_._penSpeedOpacity && !needleStamp;
  live->pressureWidth = s_._pressureOn && !needleStamp;
  live->brushId = brush;
  live->opacityScale = 1.0;
  live->wetMix = s_._penWetMix;
  const DesignLayerPtr layer = a._activeLayer();
  live->dentroLaLinea = layer && layer->alphaLock;
  live->zona = s_._zonaDellaSelezione.value();
  live->regolazioni = regolazioniDelPennello(brush);
  s_._liveStroke = live;
}

void DesignScreenMetalPointer::machineDocumentStroke(const PointerEvent& event, QPointF deposit) {
  CanvasStateAccessors a(s_);
  s_._wetFlowBuffer->clear();
  s_._liveMachineDots.clear();
  s_._machineSampler.reset(deposit, CanvasPointerStrokeTeardown::_pointerClock(event));
  s_._machineSampler.dipInk();
  const TattooMachineSettingsPtr settings = a._activeSamplerSettings();
  if (!settings) return;
  s_._liveStroke = samplerLiveStroke(s_, *settings);
}

QFuture<void> DesignScreenMetalPointer::_metalBeginStroke() {
  if (!hasHandle(s_)) return QtFuture::makeReadyFuture();
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  QFuture<void> future = promise->future();
  startUnawaited(u"ZR Design: ", settle(promise, beginSteps(s_, s_._aliveToken())));
  return future;
}

QPointF DesignScreenMetalPointer::_metalLogicalFromScene(QPointF scene) const {
  return logicoDellaTela(*s_._metalGeometry, scene);
}

void DesignScreenMetalPointer::_metalEnqueuePointer(const PointerEvent& event, MetalEnqueueOptions options) {
  CanvasStateAccessors a(s_);
  // The bucket's moves widen its area; its fill stroke is sent at pen up.
  if (a._secchielloAttivo()) {
    if (!options.endStroke)
      DesignScreenSecchielloIntelligente(s_)._secchielloMossa(event, options.beginStroke);
    return;
  }
  if (!a._metalCanvasPenActive() && !a._metalCanvasEraserActive() && !options.endStroke) return;
  if (!s_._metalBatcher || !hasHandle(s_)) return;
  if (options.beginStroke) {
    s_._metalLiveSamples.clear();
    s_._metalBatcher->holdUntil(_metalBeginStroke());
  }
  const PointerPhase phase =
      options.beginStroke ? PointerPhase::down : (options.endStroke ? PointerPhase::up : options.phase);
  const QPointF scene = options.depositScene.value_or(DesignScreenStroke(s_)._inkSceneFromPointer(event));
  DesignScreenLayersMgmt mgmt(s_);
  const bool flatEraser = a._tool() == DrawTool::eraser && !a._toolState().eraserPressureSize;
  const DrawStrokePtr& live = s_._liveStroke;
  const bool ago = live && RigiocoDeiTratti::isNeedle(*live);
  // A pen lays its pieces through the stroke's points, as the CPU painter does, and measures
  // its speed along them, so it too sends a sample per point: from the moves alone a fast
  // hand's pieces would round the corners its points turn.
  const bool penna = live && !ago && a._tool() != DrawTool::eraser &&
                     disegnaConLaPenna(*live, s_._metalCanvas->disegnaConMetal());
  if (ago || penna) {
    // A needle lays one print per point of the stroke, as the CPU painter draws it: every
    // point added since the last sample goes, turned with the hand's bar there.
    for (const PuntoDellAgo& p : barraViva().nuovi(*live)) {
      const double pressione =
          ago ? RigiocoDeiTratti::pressioneDellAgo(p.punto)
              : pressioneDellaPenna(live->pressureWidth, p.punto.pressure(), p.punto.tilt());
      const double azimut = ago ? p.barra.value_or(p.punto.azimuth()) : p.punto.azimuth();
      const double tilt = ago ? RigiocoDeiTratti::opacitaDellAgo(p.punto) : p.punto.tilt();
      const metal::MetalPointerSample punto = s_._metalGeometry->sampleFromLogical(
          _metalLogicalFromScene(p.punto.position()), event, azimut, pressione, tilt);
      const metal::MetalPointerSample sample =
          ago ? RigiocoDeiTratti::conPressioneDellAgo(punto, pressione) : punto;
      s_._metalBatcher->enqueue(sample);
      s_._metalLiveSamples.push_back(sample);
    }
  } else {
    const double tilt = mgmt._pointerTilt01(event);
    double pressure = flatEraser ? 1.0 : mgmt._pointerPressure(event, phase);
    if (live && a._tool() != DrawTool::eraser && disegnaConLaPenna(*live, s_._metalCanvas->disegnaConMetal()))
      pressure = pressioneDellaPenna(live->pressureWidth, pressure, tilt);
    const metal::MetalPointerSample sample = s_._metalGeometry->sampleFromLogical(
        _metalLogicalFromScene(scene), event, stylusAzimuthFromPointer(event), pressure, tilt);
    s_._metalBatcher->enqueue(sample);
    s_._metalLiveSamples.push_back(sample);
  }
  if (!options.endStroke) return;
  const DesignLayerPtr active = a._activeLayer();
  startUnawaited(u"ZR Design: ", _metalCloseLiveGpuStroke(s_, false, active ? active->id : QString()));
}

void DesignScreenMetalPointer::_metalEnqueueMachineSampler(std::int64_t timeUs, QPointF ink,
                                                           const TattooMachineSettingsPtr& settings,
                                                           double pressure, double azimuth, double tilt,
                                                           bool allaVelocitaDiPrima, bool beginStroke) {
  if (!CanvasStateAccessors(s_)._metalCanvasInputActive() || !s_._metalBatcher || !hasHandle(s_) || !settings)
    return;
  if (beginStroke) {
    s_._metalLiveSamples.clear();
    s_._metalBatcher->holdUntil(_metalBeginStroke());
    _syncMetalBrushConfig();
  }
  s_._liveMachineDots.clear();
  s_._machineSampler.sampleTo(ink, timeUs, s_._liveMachineDots, *settings, pressure, azimuth, tilt,
                              DesignScreenStrokeTuningHud(s_)._activeLiveTuning(), allaVelocitaDiPrima);
  if (beginStroke) barraDeiMazzi() = BarraDeiMazzi();
  const std::vector<metal::MetalPointerSample> samples =
      campioniDeiMazzi(*s_._metalGeometry, s_._liveMachineDots, trackConfigs(settings->needle).size(),
                       pressure, timeUs, barraDeiMazzi());
  if (samples.empty()) return;
  s_._metalBatcher->enqueueAll(samples);
  s_._metalLiveSamples.insert(s_._metalLiveSamples.end(), samples.begin(), samples.end());
}

void DesignScreenMetalPointer::_metalAppendDocumentBundlesFromScratch(const PointerEvent& event) {
  if (!s_._liveStroke) return;
  const TattooMachineSettingsPtr settings = CanvasStateAccessors(s_)._activeSamplerSettings();
  if (!settings) return;
  DesignScreenLayersMgmt mgmt(s_);
  TattooMachineSampler::appendBundlesFromScratch(s_._liveMachineDots, *settings, *s_._liveStroke,
                                                 mgmt._pointerPressure(event),
                                                 stylusAzimuthFromPointer(event), mgmt._pointerTilt01(event));
  if (s_._liveStroke->points.size() >= CanvasPointerStrokeCommit::kSegmentPoints)
    _metalCommitDocumentStrokeSegment(CanvasPointerStrokeTeardown::_pointerClock(event));
}

void DesignScreenMetalPointer::_metalCommitDocumentStrokeSegment(std::int64_t timeUs) {
  const DrawStrokePtr live = s_._liveStroke;
  if (!live || live->points.size() < 2) return;
  const bool documentMode = DesignScreenMetalDocSync(s_)._metalDocumentMode();
  if (documentMode && DesignScreenStroke(s_)._strokeCommitVariants(live).size() >= 2 && !s_._metalLiveMirrors)
    s_._metalReplayAfterCommit = true;
  const std::size_t first = s_._gestureStrokeSegments.size();
  CanvasPointerStrokeCommit(s_)._commitMachineStrokeSegment(timeUs);
  if (s_._gestureStrokeSegments.size() <= first) return;
  DesignScreenMetalDocument document(s_);
  const QRectF rect = document._metalSheetEscapeRect();
  for (std::size_t i = first; i < s_._gestureStrokeSegments.size(); ++i) {
    DrawStroke& clone = *s_._gestureStrokeSegments[i];
    clone.escapesSheet = DesignScreenMetalDocument::_strokeEscapesSheet(clone, rect);
    if (!documentMode && clone.escapesSheet) s_._metalReplayAfterCommit = true;
  }
  document._metalAttaccaColpiDalVivo(s_._gestureStrokeSegments[first], true);
}

std::optional<QPointF> DesignScreenMetalPointer::_metalMirrorDocumentOnMove(const PointerEvent& event) {
  if (!s_._liveStroke) return std::nullopt;
  const CanvasStateAccessors a(s_);
  if (a._activeMachineSamplerInk() || a._useMachineInk()) return mirrorSamplerDocument(event);
  if (a._metalCanvasPenActive()) return mirrorPenDocument(event);
  return DesignScreenStroke(s_)._inkSceneFromPointer(event);
}

QPointF DesignScreenMetalPointer::mirrorPenDocument(const PointerEvent& event) {
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(event);
  const double tilt = mgmt._pointerTilt01(event);
  const QPointF deposit = DesignScreenStroke(s_)._inkDepositForDrawing(event);
  const StrokePoint last = s_._liveStroke->points.back();
  const QPointF gap = deposit - last.position();
  const double minimum = zoomAwareMinDistance(s_._penMinDistancePx, s_._clusterViewScale);
  const double distance = std::hypot(gap.x(), gap.y());
  if (!std::isfinite(distance) || !std::isfinite(minimum) || distance >= minimum) {
    CanvasPointerGestureHelpers(s_)._appendInterpolatedPenPoints(
        last, deposit, stylusAzimuthFromPointer(event), pressure, tilt);
  }
  return deposit;
}

QPointF DesignScreenMetalPointer::mirrorSamplerDocument(const PointerEvent& event) {
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(event);
  const double tilt = mgmt._pointerTilt01(event);
  const QPointF deposit = DesignScreenStroke(s_)._inkDepositForDrawing(event);
  const TattooMachineSettingsPtr settings = CanvasStateAccessors(s_)._activeSamplerSettings();
  if (!settings) return deposit;
  const std::int64_t time = CanvasPointerStrokeTeardown::_pointerClock(event);
  s_._machineSampler.sampleBundlesToDrawStroke(
      *s_._liveStroke, deposit, time, s_._liveMachineDots, *settings, pressure, false,
      DesignScreenStrokeTuningHud(s_)._activeLiveTuning(), stylusAzimuthFromPointer(event), tilt);
  if (s_._liveStroke->points.size() >= CanvasPointerStrokeCommit::kSegmentPoints)
    _metalCommitDocumentStrokeSegment(time);
  return deposit;
}

QCoro::Task<> DesignScreenMetalPointer::_metalFlushAndEndStroke(DesignScreenState& state) {
  const metal::MetalCanvasControllerPtr controller = state._metalCanvas;
  const std::shared_ptr<metal::MetalCanvasStrokeBatcher> batcher = state._metalBatcher;
  std::exception_ptr failure;
  if (batcher) {
    try {
      co_await batcher->flush();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (controller && controller->handle()) controller->endStroke();
  if (failure) std::rethrow_exception(failure);
}

void DesignScreenMetalPointer::_metalEndStroke(DesignScreenState& state) {
  if (hasHandle(state)) state._metalCanvas->endStroke();
}

QCoro::Task<> DesignScreenMetalPointer::_suspendMetalLiveStroke(DesignScreenState& state) {
  const AliveToken alive = state._aliveToken();
  try {
    co_await _metalFlushAndEndStroke(state);
  } catch (const std::exception&) {
    // The stroke is over either way; its samples are what the engine already has.
    logCaught(u"[metal_stroke] ", QStringLiteral("sospensione del tratto fallita"));
  }
  if (alive.isAlive()) state._drawingPointerId.reset();
}

QCoro::Task<> DesignScreenMetalPointer::_afterPendingStrokeEnd(DesignScreenState& state) {
  if (!state._metalPendingStrokeEnd) co_return;
  QFuture<void> pending = *state._metalPendingStrokeEnd;
  try {
    co_await pending;
  } catch (...) {
    // The stroke's failure was its own caller's to handle.
  }
}

QCoro::Task<> DesignScreenMetalPointer::_metalCloseLiveGpuStroke(DesignScreenState& state, bool discard,
                                                                 QString layerId) {
  const AliveToken alive = state._aliveToken();
  auto promise = std::make_shared<QPromise<void>>();
  promise->start();
  state._metalPendingStrokeEnd = promise->future();
  std::exception_ptr failure;
  try {
    co_await _metalFlushAndEndStroke(state);
  } catch (...) {
    failure = std::current_exception();
  }
  promise->finish();
  if (!alive.isAlive()) co_return;
  if (state._metalPendingStrokeEnd && state._metalPendingStrokeEnd->isFinished())
    state._metalPendingStrokeEnd.reset();
  if (discard && DesignScreenMetalDocSync(state)._metalDocumentMode() && !layerId.isEmpty())
    DesignScreenRaster(state)._invalidateLayerCache(layerId, true);
  if (!failure) co_return;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    logLine(u"[metal_stroke] ", QStringLiteral("chiusura del tratto: ") + QString::fromUtf8(error.what()));
  } catch (...) {
    logLine(u"[metal_stroke] ", QStringLiteral("chiusura del tratto fallita"));
  }
}

}  // namespace orv::ui
