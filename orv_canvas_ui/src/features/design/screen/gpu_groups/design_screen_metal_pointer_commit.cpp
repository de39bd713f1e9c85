// Pen up of a stroke drawn on the GPU: the last sample, the commit of the document stroke
// with its copies and the gesture's segments as one step, and the end of the GPU stroke.

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_maschera.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_coda_correzione.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/needle_stroke_end.h"
#include "orv_design_core/src/model/machine_stroke_compact.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

void removeStrokes(DesignLayer& layer, const std::vector<DrawStrokePtr>& strokes) {
  std::erase_if(layer.strokes, [&](const DrawStrokePtr& s) {
    return std::find(strokes.begin(), strokes.end(), s) != strokes.end();
  });
}

}  // namespace

void DesignScreenMetalPointer::_metalFinishPointerUp(const PointerEvent& event) {
  const CanvasStateAccessors a(s_);
  if (a._secchielloAttivo() && s_._liveStroke) {
    startUnawaited(u"ZR Design: ", DesignScreenSecchiello(s_)._secchielloAlTocco(event));
  } else if (a._quickShapeEnabled() && s_._quickShapeArmed && s_._liveStroke) {
    _metalAbortStrokeForQuickShape(event);
  } else {
    _metalChiudiTrattoAlRilascio(event);
  }
  if (s_._mounted()) s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

void DesignScreenMetalPointer::_metalChiudiTrattoAlRilascio(const PointerEvent& event) {
  CanvasStateAccessors a(s_);
  const DesignLayerPtr active = a._activeLayer();
  const QString layerId = active ? active->id : QString();
  if (a._activeMachineSamplerInk() || a._useMachineInk()) {
    if (s_._liveStroke) DesignScreenCodaCorrezione(s_)._codaDegliAghi(event, true);
  } else {
    if (a._metalCanvasPenActive() && DesignScreenStrokeGesture(s_)._toolUsesPenInk())
      DesignScreenCodaCorrezione(s_)._metalCodaDellaPenna(event);
    const std::optional<QPointF> moved = s_._liveStroke ? _metalMirrorDocumentOnMove(event) : std::nullopt;
    const QPointF last = moved.value_or(DesignScreenStroke(s_)._inkSceneFromPointer(event));
    _metalEnqueuePointer(event, {.depositScene = last, .phase = PointerPhase::up});
  }
  const DrawStrokePtr live = s_._liveStroke;
  const DesignLayerPtr layer = _metalCommitDocumentStroke();
  // A hard lift of the machine leaves its blowout, a step of its own, as on the CPU road.
  if (layer && live && !live->points.empty() && a._useMachineInk()) {
    const StrokePoint& last = live->points.back();
    CanvasPointerStrokeCommit(s_)._commitReleaseBlowout(
        layer, last.position(), CanvasPointerStrokeTeardown::_pointerClock(event), last.azimuth(),
        last.tilt(), DesignScreenLayersMgmt(s_)._pointerPressure(event, PointerPhase::up));
  }
  s_._liveStroke.reset();
  s_._lastSamplerTime.reset();
  s_._lastStabilizerTime.reset();
  s_._fingerStrokeStartedAt.reset();
  _finalizeMetalPointerUp(event);
  startUnawaited(u"ZR Design: ", _metalCloseLiveGpuStroke(s_, false, layerId));
}

void DesignScreenMetalPointer::_metalAbortStrokeForQuickShape(const PointerEvent& event) {
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  const QString layerId = active ? active->id : QString();
  s_._metalReplayAfterCommit = false;
  s_._metalLiveSamples.clear();
  // The held stroke becomes the shape on trial, joined with the segments the gesture
  // committed on the way, which leave the layer; the quick-shape editor commits it later.
  DesignScreenStrokeGesture(s_)._heldStrokeOnTrial(false, true);
  s_._liveStroke.reset();
  _finalizeMetalPointerUp(event);
  startUnawaited(u"ZR Design: ", _metalCloseLiveGpuStroke(s_, true, layerId));
}

void DesignScreenMetalPointer::_finalizeMetalPointerUp(const PointerEvent& event) {
  s_._pointerViewportPositions.erase(event.pointer);
  s_._drawingPointerId.reset();
  CanvasPointerGestureHelpers(s_)._finalizePointerCluster(event);
}

DesignLayerPtr DesignScreenMetalPointer::_metalCommitDocumentStroke() {
  CanvasStateAccessors a(s_);
  CanvasPointerStrokeCommit commit(s_);
  const DrawStrokePtr live = s_._liveStroke;
  if (!live || live->points.empty()) {
    const std::vector<DrawStrokePtr> segments = commit._takeGestureSegments();
    commit._takeGestureSegmentsCreatedLayer();
    if (const DesignLayerPtr layer = a._activeLayer(); layer && !segments.empty()) {
      removeStrokes(*layer, segments);
      DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
    }
    return nullptr;
  }
  DesignScreenTrace(s_)._zrTrace(QStringLiteral("metal.commit_document"));
  if (DesignScreenMaschera(s_)._trattoNellaMaschera(live)) {
    s_._gestureLayerCreated = false;
    s_._metalReplayAfterCommit = false;
    s_._metalLiveMirrors = false;
    s_._metalLiveSamples.clear();
    return nullptr;
  }
  bool created = commit._takeGestureSegmentsCreatedLayer();
  if (DesignScreenLayersTyped(s_)._ensureActiveDraftForDrawing(live->isEraser)) created = true;
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer) return nullptr;
  const bool machine = live->brushId && live->brushId->startsWith(QLatin1String("machine."));
  const DrawStrokePtr stroke = machine ? MachineStrokeCompact::compactStroke(live) : live;
  const std::vector<DrawStrokePtr> variants =
      DesignScreenStroke(s_)._strokeCommitVariants(DesignScreenStroke::_cloneStroke(*stroke));
  std::vector<DrawStrokePtr> all = commit._takeGestureSegments();
  const std::size_t earlier = all.size();
  DrawStrokePtr main;
  for (const DrawStrokePtr& variant : variants) {
    DrawStrokePtr clone = DesignScreenStroke::_cloneStroke(*variant);
    if (!main) main = clone;
    layer->strokes.push_back(clone);
    all.push_back(std::move(clone));
  }
  if (s_._metalDocSheetChange) {
    for (const DrawStrokePtr& s : all) s_._metalDocSheetChangeStrokes.insert(s->identita.valore());
  }
  const bool replay = std::exchange(s_._metalReplayAfterCommit, false);
  const bool documentMode = DesignScreenMetalDocSync(s_)._metalDocumentMode();
  DesignScreenMetalDocument document(s_);
  const QRectF rect = document._metalSheetEscapeRect();
  bool escapes = false;
  for (const DrawStrokePtr& s : all) {
    s->escapesSheet =
        !documentMode && s->isEraser ? false : DesignScreenMetalDocument::_strokeEscapesSheet(*s, rect);
    escapes = escapes || (!documentMode && s->escapesSheet);
  }
  document._metalAttaccaColpiDalVivo(main, false);
  s_._metalLiveSamples.clear();
  const bool copiesNotLive = variants.size() >= 2 && !s_._metalLiveMirrors;
  s_._metalLiveMirrors = false;
  a._markDocumentContentChanged();
  if (replay || escapes || (documentMode && (copiesNotLive || earlier > 0)))
    DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
  commit._recordStrokeAdd(layer, all, created);
  // The engine holds the new ink, and no raster bake follows on this road to redraw the
  // layer's thumbnail.
  DesignScreenLayerThumb(s_)._scheduleLayerThumbRefresh(layer->id);
  // The coach closes a pen stroke too, without an analysis.
  if (!needleStrokeEnd(s_, *main, s_._liveMachineDots))
    DesignScreenTechniqueHud(s_)._techniqueOnStrokeEnd(std::nullopt);
  return layer;
}

}  // namespace orv::ui
