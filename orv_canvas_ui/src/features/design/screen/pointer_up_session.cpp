#include "orv_canvas_ui/src/features/design/screen/pointer_up_session.h"

#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_coda_correzione.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_forma_vincoli.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"

namespace orv::ui {
namespace {

void bump(ValueNotifier<int>& tick) {
  tick.setValue(tick.value() + 1);
}

// What every stroke end clears besides the live stroke itself.
void clearStrokeStamps(DesignScreenState& s) {
  CanvasStateAccessors(s)._drawingPointerId(std::nullopt);
  s._lastSamplerTime.reset();
  s._lastStabilizerTime.reset();
  s._fingerStrokeStartedAt.reset();
}

}  // namespace

void PointerUpSession::run() {
  if (PointerUpPhase1(*this).run()) return;
  if (PointerUpPhase2(*this).run()) return;
  if (PointerUpPhase3(*this).run()) return;
  if (PointerUpPhase4(*this).run()) return;
  PointerUpPhase5(*this).run();
}

void PointerUpSession::endCluster() {
  CanvasPointerGestureHelpers(s)._finalizePointerCluster(event);
}

// Phase 1.

bool PointerUpPhase1::run() {
  // The quick-shape finger, perspective points, smudge, layer frames and photo tools end
  // here once their handlers are in.
  const int p = u_.event.pointer;
  if (DesignScreenFormaVincoli(s_)._quickShapeDitoSu(p)) return true;
  if (s_._measureDragPointerId == p) {
    DesignScreenLayersTyped(s_)._commitMeasureDrag(u_.event);
    s_._pointerViewportPositions.erase(p);
    u_.endCluster();
    return true;
  }
  if (CanvasStateAccessors(s_)._metalCanvasInputActive() && s_._drawingPointerId == p &&
      !s_._quickShapeHandle) {
    DesignScreenMetalPointer(s_)._metalFinishPointerUp(u_.event);
    return true;
  }
  s_._pointerViewportPositions.erase(p);
  if (s_._imageCornerResizePointer == p) s_._imageCornerResizePointer.reset();
  if (DesignScreenStrokeGesture(s_)._formaInProvaQui() && s_._quickShapeHandle && s_._drawingPointerId == p) {
    CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
    s_._quickShapeHandle.reset();
    bump(s_._overlayRepaintTick);
    u_.endCluster();
    return true;
  }
  return false;
}

// Phase 2.

bool PointerUpPhase2::run() {
  CanvasStateAccessors a(s_);
  const bool eraser = a._tool() == DrawTool::eraser;
  const bool penInk = DesignScreenStrokeGesture(s_)._toolUsesPenInk();
  if ((!penInk && !eraser) || a._activeMachineSamplerInk() || s_._drawingPointerId != u_.event.pointer ||
      !s_._liveStroke)
    return false;
  if (eraser && a._metalCanvasEraserActive())
    DesignScreenMetalPointer(s_)._metalEnqueuePointer(u_.event, {.endStroke = true});
  DesignScreenStrokeGesture gesture(s_);
  gesture._stopQuickShapeHoldTimer();
  if (a._quickShapeEnabled() && s_._quickShapeArmed) {
    gesture._heldStrokeOnTrial(eraser, true);
    bump(s_._overlayRepaintTick);
    bump(*s_._canvasRepaintTick);
    u_.endCluster();
    return true;
  }
  if (penInk) DesignScreenCodaCorrezione(s_)._catchUpPenTipAtRelease(u_.event);
  const DrawStrokePtr stroke = std::exchange(s_._liveStroke, nullptr);
  clearStrokeStamps(s_);
  if (eraser) gesture._finalizeEraserImageErase(stroke);
  CanvasPointerStrokeCommit(s_)._commitPenStrokeFromGesture(stroke, eraser);
  u_.endCluster();
  return true;
}

// Phase 3.

bool PointerUpPhase3::run() {
  CanvasStateAccessors a(s_);
  if (!a._activeMachineSamplerInk() || s_._drawingPointerId != u_.event.pointer ||
      a._metalCanvasInputActive())
    return false;
  DesignScreenStrokeGesture gesture(s_);
  gesture._stopQuickShapeHoldTimer();
  if (a._quickShapeEnabled() && s_._quickShapeArmed && s_._liveStroke) {
    gesture._heldStrokeOnTrial(false, false);
    bump(s_._overlayRepaintTick);
    bump(*s_._canvasRepaintTick);
    u_.endCluster();
    return true;
  }
  DesignScreenCodaCorrezione(s_)._codaDegliAghi(u_.event, false);
  clearStrokeStamps(s_);
  const DrawStrokePtr stroke = std::exchange(s_._liveStroke, nullptr);
  CanvasPointerStrokeCommit commit(s_);
  if (stroke && !stroke->points.empty()) {
    commit._commitSamplerStrokeFromGesture(
        stroke, CanvasPointerStrokeTeardown::_pointerClock(u_.event),
        DesignScreenLayersMgmt(s_)._pointerPressure(u_.event, PointerPhase::up));
  } else {
    pointerTrace(s_, "ptr.up.sampler_discard_empty", {{"ptr", u_.event.pointer}});
    commit._takeGestureSegments();
    commit._takeGestureSegmentsCreatedLayer();
    bump(*s_._canvasRepaintTick);
  }
  u_.endCluster();
  return true;
}

// Phase 4.

bool PointerUpPhase4::run() {
  // Text handles, drags and tap targets and the marquee end here once the text and
  // selection services are in; the text tool's own press still ends with its pointer.
  if (CanvasStateAccessors(s_)._tool() == DrawTool::text && s_._drawingPointerId == u_.event.pointer) {
    CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
    u_.endCluster();
    return true;
  }
  return false;
}

// Phase 5.

bool PointerUpPhase5::run() {
  // Raster taps and the select tool's image taps and commits arrive with the selection
  // handlers; every up that reaches here clears the object gesture.
  s_._imageHandle.reset();
  DesignScreenImageGeom(s_)._clearRotationHud();
  bump(*s_._canvasRepaintTick);
  u_.endCluster();
  return false;
}

}  // namespace orv::ui
