#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_state.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"

namespace orv::ui {

QString strokeTeardownReasonName(StrokeTeardownReason reason) {
  switch (reason) {
    case StrokeTeardownReason::pointerCancel:
      return QStringLiteral("pointerCancel");
    case StrokeTeardownReason::secondFinger:
      return QStringLiteral("secondFinger");
    case StrokeTeardownReason::toolChange:
      return QStringLiteral("toolChange");
    case StrokeTeardownReason::background:
      return QStringLiteral("background");
    case StrokeTeardownReason::palmRetroactive:
      return QStringLiteral("palmRetroactive");
  }
  return {};
}

StrokeTeardownOutcome strokeTeardownOutcomeFor(StrokeTeardownReason reason) {
  switch (reason) {
    case StrokeTeardownReason::toolChange:
    case StrokeTeardownReason::background:
      return StrokeTeardownOutcome::commit;
    case StrokeTeardownReason::pointerCancel:
    case StrokeTeardownReason::secondFinger:
    case StrokeTeardownReason::palmRetroactive:
      return StrokeTeardownOutcome::discard;
  }
  return StrokeTeardownOutcome::discard;
}

void CanvasPointerStrokeTeardown::_teardownLiveStroke(StrokeTeardownReason reason,
                                                      const std::optional<PointerEvent>& event) {
  if (!_hasLiveInkStroke()) return;
  CanvasStateAccessors a(s_);
  const bool bucket = a._secchielloAttivo();
  const StrokeTeardownOutcome outcome =
      bucket ? StrokeTeardownOutcome::discard : strokeTeardownOutcomeFor(reason);
  if (bucket) s_._statoSecchiello.finisci();
  pointerTrace(s_, "stroke.teardown",
               {{"reason", strokeTeardownReasonName(reason)},
                {"outcome", outcome == StrokeTeardownOutcome::commit ? "commit" : "discard"},
                {"pts", static_cast<int>(s_._liveStroke->points.size())},
                {"segs", static_cast<int>(s_._gestureStrokeSegments.size())}});
  const bool eraser = a._tool() == DrawTool::eraser;
  const DesignLayerPtr layer = a._activeLayer();
  const QString layerId = layer ? layer->id : QString();
  DesignScreenStrokeGesture gesture(s_);
  gesture._stopQuickShapeHoldTimer();
  gesture._resetQuickShapeHoldProgress();
  a._drawingPointerId(std::nullopt);
  s_._fingerStrokeStartedAt.reset();
  s_._lastSamplerTime.reset();
  s_._lastStabilizerTime.reset();
  s_._penRestTimer.cancel();
  const DrawStrokePtr stroke = std::exchange(s_._liveStroke, nullptr);
  CanvasPointerStrokeCommit commit(s_);
  if (outcome == StrokeTeardownOutcome::discard) {
    s_._liveMachineDots.clear();
    _discardGestureSegments(layerId);
    if (eraser) gesture._revertEraserImageErase();
    DesignScreenRaster(s_)._invalidateLayerCache(layerId);
  } else if (eraser) {
    gesture._finalizeEraserImageErase(stroke);
    commit._commitPenStrokeFromGesture(stroke, true);
  } else if (!eraser && (a._activeMachineSamplerInk() || a._useMachineInk())) {
    commit._commitSamplerStrokeFromGesture(stroke, event ? _pointerClock(*event) : s_._timers().nowMicros(),
                                           std::nullopt);
  } else {
    commit._commitPenStrokeFromGesture(stroke, false);
  }
  _restoreToolAfterInvertedStylus();
  if (s_._mounted()) s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

void CanvasPointerStrokeTeardown::_teardownForToolChange(std::optional<DrawTool> tool) {
  if (tool && *tool == CanvasStateAccessors(s_)._tool()) return;
  if (_hasLiveInkStroke()) _teardownLiveStroke(StrokeTeardownReason::toolChange);
}

void CanvasPointerStrokeTeardown::_discardGestureSegments(const QString& layerId) {
  CanvasPointerStrokeCommit commit(s_);
  const std::vector<DrawStrokePtr> segments = commit._takeGestureSegments();
  commit._takeGestureSegmentsCreatedLayer();
  if (segments.empty()) return;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return;
  for (const DesignLayerPtr& layer : *layers) {
    if (layer->id != layerId) continue;
    std::erase_if(layer->strokes, [&segments](const DrawStrokePtr& s) {
      return std::find(segments.begin(), segments.end(), s) != segments.end();
    });
  }
}

void CanvasPointerStrokeTeardown::_beginInvertedStylusErase() {
  if (s_._toolBeforeInvertedStylus || !DesignScreenStrokeGesture(s_)._toolUsesPenInk()) return;
  CanvasStateAccessors a(s_);
  pointerTrace(s_, "ptr.down.inverted_stylus_eraser", {{"from", drawToolName(a._tool())}});
  s_._toolBeforeInvertedStylus = a._tool();
  a._tool(DrawTool::eraser);
  DesignScreenMetalPointer(s_)._resyncMetalToolConfig();
}

void CanvasPointerStrokeTeardown::_restoreToolAfterInvertedStylus() {
  const std::optional<DrawTool> saved = std::exchange(s_._toolBeforeInvertedStylus, std::nullopt);
  if (!saved) return;
  CanvasStateAccessors a(s_);
  if (a._tool() != DrawTool::eraser) return;
  a._tool(*saved);
  DesignScreenMetalPointer(s_)._resyncMetalToolConfig();
}

void CanvasPointerStrokeTeardown::_onPointerHover(const PointerEvent& event) {
  if (canvasPointerIsPenLike(event)) s_._stylusSeen = true;
  const CanvasStateAccessors a(s_);
  const DrawTool tool = a._tool();
  const bool eraser = tool == DrawTool::eraser;
  const bool penInk = tool == DrawTool::pen || tool == DrawTool::symmetry;
  if ((!penInk && !eraser) || s_._drawingPointerId || !a._onDrawableCanvas() ||
      event.kind == PointerDeviceKind::touch) {
    _clearHoverCursor();
    return;
  }
  const ToolState& state = a._toolState();
  const double width = eraser ? state.eraserWidth : state.penWidth;
  const bool anteprima = s_._matitaPreferenze && s_._matitaPreferenze->anteprima.value();
  s_._hoverCursor.setValue(HoverCursorState{
      .position = DesignScreenStroke(s_)._viewportFromCanvasPointer(event),
      .radiusPx = hoverCursorRadiusPx(eraser, width, s_._viewport().scale()),
      .isEraser = eraser,
      .fillColor = hoverCursorFillColor(state.penColor, a._penOpacity(), eraser, anteprima),
  });
}

void CanvasPointerStrokeTeardown::_clearHoverCursor() {
  if (s_._hoverCursor.value()) s_._hoverCursor.setValue(std::nullopt);
}

void CanvasPointerStrokeTeardown::_resetLiveDrawingGesture() {
  pointerTrace(s_, "gesture.reset_live_drawing");
  DesignScreenStrokeGesture gesture(s_);
  gesture._stopQuickShapeHoldTimer();
  gesture._resetQuickShapeHoldProgress();
  s_._liveStroke = nullptr;
  s_._liveMachineDots.clear();
  CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
  s_._lastSamplerTime.reset();
  s_._lastStabilizerTime.reset();
  s_._quickShapeHandle.reset();
  _clearPointerSession();
}

void CanvasPointerStrokeTeardown::_clearPointerSession() {
  s_._activePointerIds.clear();
  s_._pointerViewportPositions.clear();
  s_._penPointerIds.clear();
  s_._fingerPointerIds.clear();
  s_._twoFingerFocal.reset();
  s_._twoFingerStartScale.reset();
  s_._twoFingerStartRotation.reset();
  s_._twoFingerStartView.reset();
  DesignScreenImageGeom(s_)._clearRotationHud();
  s_._clusterMaxFingers = 0;
  s_._threeFingerDy = 0.0;
}

}  // namespace orv::ui
