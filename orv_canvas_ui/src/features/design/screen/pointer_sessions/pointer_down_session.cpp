#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_down_session.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"

#include <algorithm>
#include <set>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/pointer/text_entry_focus.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_eyedropper.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/sampler_live_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_scatola_editor.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/text/text_pointer_intent.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"
#include "orv_design_core/src/painter_rules/wet_stroke_flow_buffer.h"
#include "orv_design_core/src/pen_input/palm_rejection_policy.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kThirdFingerRestoreUs = 400000;

int fingerCount(const DesignScreenState& s) {
  const std::set<int> active(s._activePointerIds.begin(), s._activePointerIds.end());
  return countFingerPointers(active, s._penPointerIds);
}

bool contains(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A drag of the edited text's body begins at the press.
void startTextDrag(DesignScreenState& s, int pointer, QPointF scene) {
  s._textDragPointer = pointer;
  s._textDragStart = scene;
  s._textDragOrigin = s._testoInModifica->position;
  DesignScreenTextTransform(s)._apriTransazioneTesto(s._testoInModifica, MotivoTransazione::trasformazione);
}

std::optional<QString> idOf(const TextElementPtr& text) {
  return text ? std::optional<QString>(text->id) : std::nullopt;
}

}  // namespace

void PointerDownSession::run() {
  if (PointerDownPhase1(*this).run()) return;
  if (PointerDownPhase2(*this).run()) return;
  if (PointerDownPhase3(*this).run()) return;
  if (PointerDownPhase4(*this).run()) return;
  PointerDownPhase5(*this).run();
}

// Phase 1.

bool PointerDownPhase1::run() {
  const PointerEvent& e = d_.event;
  // A pointer that went down on workspace chrome is the chrome's: it never draws.
  if (isChromePointer(s_._container(), e.pointer)) {
    pointerTrace(s_, "ptr.down.chrome_overlay", {{"ptr", e.pointer}});
    return true;
  }
  // A vanishing point held by this pointer; the pointer is never registered.
  if (DesignScreenProspettiva(s_)._prospettivaPrendi(e, DesignScreenStroke(s_)._sceneFromCanvasGlobal(e)))
    return true;
  d_.penLike = canvasPointerIsPenLike(e);
  if (d_.penLike) s_._stylusSeen = true;
  CanvasPointerStrokeTeardown teardown(s_);
  teardown._clearHoverCursor();
  const bool inking = DesignScreenStrokeGesture(s_)._inkingTool();
  bool parked = false;
  if (palmRejects(inking, parked)) return true;
  if (e.kind == PointerDeviceKind::invertedStylus && s_._activePointerIds.empty())
    teardown._beginInvertedStylusErase();
  closeTextCaretOutside();
  registerPointer();
  if (DesignScreenLayersTyped(s_)._tryBeginMeasureDrag(e)) return true;
  if (singlePointerTools()) return true;
  return fingerGestures(DesignScreenStrokeGesture(s_)._inkingTool(), parked);
}

// A press on the canvas outside the open caret editor takes the keyboard focus and closes
// the caret; its release may then finish the text. While the edited text is being dragged
// or turned the press is a second finger, which takes the gesture back instead: closing the
// caret here would commit the gesture first.
void PointerDownPhase1::closeTextCaretOutside() {
  s_._textCaretClosedPointer.reset();
  if (!CanvasStateAccessors(s_)._onDrawableCanvas()) return;
  if (s_._textDragPointer || s_._textHandlePointer) return;
  if (editorTakesThePress()) return;
  DesignScreenUtils utils(s_);
  s_._editorFocus.requestFocus();
  if (utils._chiudiCursoreTestoPerToccoFuori()) s_._textCaretClosedPointer = d_.event.pointer;
}

bool PointerDownPhase1::editorTakesThePress() const {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return false;
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  return bridge->editorTestoInCanvasAperto &&
         puntatoreDentroEditor(bridge->scatolaEditorTesto,
                               DesignScreenScatolaEditor(s_)._globaleDelPuntatore(d_.event));
}

bool PointerDownPhase1::palmRejects(bool inking, bool& parked) {
  if (!inking) return false;
  const PointerEvent& e = d_.event;
  const PalmRejectionPolicy policy = DesignScreenStrokeGesture(s_)._palmPolicy();
  CanvasPointerStrokeTeardown teardown(s_);
  if (d_.penLike && s_._drawingPointerId && teardown._hasLiveInkStroke() &&
      !s_._penPointerIds.contains(*s_._drawingPointerId) && s_._fingerStrokeStartedAt &&
      policy.retroactiveCancel(CanvasPointerStrokeTeardown::_pointerClock(e), *s_._fingerStrokeStartedAt)) {
    pointerTrace(s_, "ptr.down.palm_retroactive", {{"touchPtr", *s_._drawingPointerId}});
    teardown._teardownLiveStroke(StrokeTeardownReason::palmRetroactive, e);
  }
  const PalmVerdict verdict = policy.onDown(e.kind, d_.penLike, s_._stylusSeen,
                                            CanvasPointerCoreHelpers(s_)._isStylusActive(), e.radiusMajor);
  if (verdict == PalmVerdict::reject) {
    pointerTrace(s_, "ptr.down.palm_reject",
                 {{"ptr", e.pointer}, {"radius", QString::number(e.radiusMajor, 'f', 1)}});
    return true;
  }
  parked = verdict == PalmVerdict::navigateOnly;
  return false;
}

void PointerDownPhase1::registerPointer() {
  const PointerEvent& e = d_.event;
  // A pen or machine stroke may begin before the brushes are there; the load is asked for
  // (or joined) and the press goes on.
  DesignScreenSettingsBrushes brushes(s_);
  if ((DesignScreenStrokeGesture(s_)._toolUsesPenInk() || CanvasStateAccessors(s_)._useMachineInk()) &&
      !brushes._brushRegistryReady()) {
    pointerTrace(s_, "ptr.down.registry_loading", {{"ptr", e.pointer}});
    startUnawaited(u"ZR Design: ", brushes._initBrushRegistry());
  }
  if (d_.penLike) s_._penPointerIds.insert(e.pointer);
  if (!d_.penLike && e.kind == PointerDeviceKind::touch) s_._fingerPointerIds.insert(e.pointer);
  if (s_._activePointerIds.empty()) {
    s_._clusterViewScale = s_._viewport().scale();
    s_._clusterMaxFingers = 0;
    s_._clusterMovedView = false;
    s_._clusterPinchedObject = false;
    s_._clusterStartedAt = s_._timers().nowMicros();
    s_._clusterMaxTravel = 0.0;
    s_._clusterStartPositions.clear();
    s_._clusterStartView = s_._viewport().matrix();
  }
  if (!contains(s_._activePointerIds, e.pointer)) s_._activePointerIds.push_back(e.pointer);
  if (s_._activePointerIds.size() > 1) DesignScreenTextTransform(s_)._annullaGestoTestoPerSecondoDito();
  const int fingers = fingerCount(s_);
  s_._clusterMaxFingers = std::max(s_._clusterMaxFingers, fingers);
  DesignScreenCronologia cronologia(s_);
  if (fingers == 2 && s_._clusterMaxFingers == 2) {
    cronologia._armaIndietroVeloce();
  } else if (fingers != 2) {
    s_._statoCronologia.fermaVeloce();
  }
  const QPointF viewport = DesignScreenStroke(s_)._viewportFromCanvasPointer(e);
  s_._pointerViewportPositions[e.pointer] = viewport;
  s_._clusterStartPositions[e.pointer] = viewport;
  pointerTrace(s_, "ptr.down", {{"ptr", e.pointer}, {"sess.penLike", d_.penLike}});
}

bool PointerDownPhase1::singlePointerTools() {
  // The smudge tool, layer frames and measuring take their pointers here once their
  // handlers are in; a pen on a colour puck takes the puck's colour and draws nothing.
  if (DesignScreenSfumature(s_)._sfumaturaGiu(d_.event)) return true;
  CanvasStateAccessors a(s_);
  if (a._eyedropperActive() && a._onDrawableCanvas()) {
    a._eyedropperActive(false);
    std::erase(s_._activePointerIds, d_.event.pointer);
    s_._pointerViewportPositions.erase(d_.event.pointer);
    // The pick runs on by itself; it checks the editor after its wait.
    const QPointF scene = DesignScreenStroke(s_)._sceneFromCanvasGlobal(d_.event);
    startUnawaited(u"ZR Design: ", DesignScreenEyedropper(s_)._applyEyedropperAtScene(scene));
    return true;
  }
  return DesignScreenColorPuck(s_)._tryPickInkColorFromPuck(d_.event);
}

bool PointerDownPhase1::fingerGestures(bool inking, bool parked) {
  const int fingers = fingerCount(s_);
  DesignScreenStroke stroke(s_);
  DesignScreenImageGeom geom(s_);
  if (fingers == 3) {
    if (s_._clusterStartedAt && s_._clusterStartView &&
        s_._timers().nowMicros() - *s_._clusterStartedAt < kThirdFingerRestoreUs)
      s_._viewport().transformController().setValue(*s_._clusterStartView);
    s_._threeFingerDy = s_._threeFingerMaxDy = 0.0;
    s_._threeFingerStartView = s_._viewport().matrix();
    s_._threeFingerStartCentroid = stroke._centroidActivePointers();
    if (s_._twoFingerNavActive) {
      geom._endCanvasTwoFingerNavigation();
      s_._threeFingerEndedNav = true;
    }
    s_._clusterMovedView = false;
    s_._clusterPinchedObject = false;
  }
  if (fingers == 4) {
    s_._fourFingerStartSpread = stroke._spreadOfActivePointers();
    s_._fourFingerFired = false;
  }
  if (fingers > 2 && !s_._drawingPointerId && !s_._liveStroke) {
    bump(*s_._canvasRepaintTick);
    return true;
  }
  CanvasPointerStrokeTeardown teardown(s_);
  if (s_._twoFingerPanEnabled && inking && fingers >= 2) {
    pointerTrace(s_, "ptr.down.two_finger_pan_while_drawing", {{"touchCount", fingers}});
    if (teardown._hasLiveInkStroke() && !s_._penPointerIds.contains(*s_._drawingPointerId))
      teardown._teardownLiveStroke(StrokeTeardownReason::secondFinger, d_.event);
    geom._beginCanvasTwoFingerNavigation();
    return true;
  }
  if (parked) {
    pointerTrace(s_, "ptr.down.touch_parked", {{"ptr", d_.event.pointer}});
    return true;
  }
  const DrawTool tool = CanvasStateAccessors(s_)._tool();
  if (s_._twoFingerPanEnabled && s_._activePointerIds.size() > 1 && tool == DrawTool::select) {
    DesignScreenObjectSelect(s_)._routeSelectTwoFingerPointerDown(d_.event);
    bump(*s_._canvasRepaintTick);
    return true;
  }
  if (!s_._twoFingerPanEnabled || fingers < 2) return false;
  if (tool == DrawTool::select || s_._drawingPointerId || s_._objectPinchActive) return false;
  geom._beginCanvasTwoFingerNavigation();
  return true;
}

// Phase 2.

bool PointerDownPhase2::run() {
  if (blockExtraPointer()) return true;
  DesignScreenStroke stroke(s_);
  d_.scenePos = stroke._sceneFromCanvasGlobal(d_.event);
  CanvasStateAccessors a(s_);
  const PointerEvent& e = d_.event;
  // A short tap away from the edited text is checked at the release.
  if (s_._testoInModifica && a._onDrawableCanvas() && s_._activePointerIds.size() <= 1) {
    s_._textTapOutsidePointer = e.pointer;
    s_._textTapOutsideStart = d_.scenePos;
  }
  if (trialShapeHandles()) return true;
  if (a._metalCanvasPenActive()) {
    s_._drawingPointerId = e.pointer;
    if (d_.penLike) {
      s_._fingerStrokeStartedAt.reset();
    } else {
      s_._fingerStrokeStartedAt = CanvasPointerStrokeTeardown::_pointerClock(e);
    }
    DesignScreenMetalPointer metal(s_);
    metal._metalBeginDocumentStroke(e);
    const QPointF deposit = stroke._inkDepositFromPointer(e);
    metal._metalEnqueuePointer(e, {.depositScene = deposit, .beginStroke = true});
    DesignScreenStrokeGesture(s_)._quickShapeTrattoNuovo(deposit);
    return true;
  }
  if (DesignScreenSymmetryEdit(s_)._onSymmetryEditPointerDown(e, *d_.scenePos)) return true;
  if (!a._activeMachineSamplerInk()) return false;
  return startSamplerStroke();
}

// A trial shape is edited by its handles; a tap away from them commits it, and the same tap
// goes on to begin a new stroke.
bool PointerDownPhase2::trialShapeHandles() {
  DesignScreenStrokeGesture gesture(s_);
  if (!gesture._formaInProvaQui() || !s_._quickShapeTrial || s_._activePointerIds.size() != 1) return false;
  if (const std::optional<int> handle = gesture._quickShapeHitHandle(*d_.scenePos)) {
    pointerTrace(s_, "ptr.down.quick_shape_handle", {{"ptr", d_.event.pointer}, {"handle", *handle}});
    s_._quickShapeHandle = handle;
    s_._drawingPointerId = d_.event.pointer;
    return true;
  }
  pointerTrace(s_, "ptr.down.quick_shape_commit_tap", {{"ptr", d_.event.pointer}});
  gesture._commitQuickShapeToLayer();
  return false;
}

bool PointerDownPhase2::blockExtraPointer() {
  const int fingers = fingerCount(s_);
  const int active = static_cast<int>(s_._activePointerIds.size());
  const bool lonePen = d_.penLike && CanvasStateAccessors(s_)._tool() != DrawTool::text &&
                       !s_._drawingPointerId && active == fingers + 1;
  const bool inkOrText =
      DesignScreenStrokeGesture(s_)._inkingTool() || CanvasStateAccessors(s_)._tool() == DrawTool::text;
  if (!inkOrText || active <= 1 || lonePen) return false;
  if (s_._twoFingerPanEnabled && (s_._twoFingerNavActive || fingers > 1)) return true;
  if (s_._drawingPointerId && contains(s_._activePointerIds, *s_._drawingPointerId)) {
    if (!d_.penLike && DesignScreenStroke(s_)._stylusDrawingWithTwoFingerPan()) return true;
    pointerTrace(s_, "ptr.down.multi_ptr_ignored_drawing", {{"ptr", d_.event.pointer}});
    return true;
  }
  pointerTrace(s_, "ptr.down.multi_ptr_block", {{"ptr", d_.event.pointer}});
  return true;
}

bool PointerDownPhase2::startSamplerStroke() {
  const PointerEvent& e = d_.event;
  CanvasStateAccessors a(s_);
  DesignScreenStroke stroke(s_);
  const QPointF tip = stroke._stylusSceneFromPointer(e);
  const QPointF deposit = stroke._inkDepositFromPointer(e);
  pointerTrace(s_, "ptr.down.stroke_begin",
               {{"path", a._metalCanvasInputActive() ? "sampler_metal" : "sampler"}, {"ptr", e.pointer}});
  s_._wetFlowBuffer->clear();
  s_._drawingPointerId = e.pointer;
  if (d_.penLike) {
    s_._fingerStrokeStartedAt.reset();
  } else {
    s_._fingerStrokeStartedAt = CanvasPointerStrokeTeardown::_pointerClock(e);
  }
  s_._liveMachineDots.clear();
  if (const DesignLayerPtr layer = a._activeLayer(); layer && s_._freshMachineStrokesLayerId != layer->id) {
    s_._freshMachineStrokes.clear();
    s_._freshMachineStrokesLayerId = layer->id;
  }
  a._penSmoothTip(tip);
  const std::int64_t time = CanvasPointerStrokeTeardown::_pointerClock(e);
  s_._machineSampler.reset(deposit, time);
  s_._machineSampler.dipInk();
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(e, PointerPhase::down);
  const double tilt = mgmt._pointerTilt01(e);
  const double azimuth = stylusAzimuthFromPointer(e);
  const TattooMachineSettingsPtr settings = a._activeSamplerSettings();
  if (a._metalCanvasInputActive()) {
    DesignScreenMetalPointer metal(s_);
    metal._metalBeginDocumentStroke(e);
    metal._metalEnqueueMachineSampler(time, deposit, settings, pressure, azimuth, tilt, false, true);
    metal._metalAppendDocumentBundlesFromScratch(e);
    s_._lastSamplerTime.reset();
    DesignScreenStrokeGesture(s_)._quickShapeTrattoNuovo(deposit);
    return true;
  }
  DesignScreenStrokeGesture(s_)._resetQuickShapeHoldProgress();
  const DrawStrokePtr live = samplerLiveStroke(s_, *settings);
  s_._machineSampler.sampleBundlesToDrawStroke(*live, deposit, time, s_._liveMachineDots, *settings, pressure,
                                               false, DesignScreenStrokeTuningHud(s_)._activeLiveTuning(),
                                               azimuth, tilt);
  if (live->points.empty()) live->points.emplace_back(deposit, pressure, tilt, azimuth);
  s_._liveStroke = live;
  s_._lastSamplerTime.reset();
  DesignScreenStrokeGesture(s_)._quickShapeTrattoNuovo(deposit);
  // A change of the live ink alone: the canvas paints the new stroke's box.
  bump(s_._liveInkTick);
  return true;
}

// Phase 3.

bool PointerDownPhase3::run() {
  const CanvasStateAccessors a(s_);
  const bool penInk = DesignScreenStrokeGesture(s_)._toolUsesPenInk();
  if (!penInk && a._tool() != DrawTool::eraser) {
    if (a._tool() != DrawTool::text) return false;
    textPress();
    return true;
  }
  startStroke();
  return true;
}

// The press of the text tool is always its own: a tap candidate on the text under it, a
// drag of the edited text, or a switch of the edit to another text at the release.
void PointerDownPhase3::textPress() {
  const PointerEvent& e = d_.event;
  const QPointF scene = *d_.scenePos;
  pointerTrace(s_, "text.down", {{"ptr", e.pointer}, {"armed", s_._textAddArmed}});
  DesignScreenTextTransform transform(s_);
  transform._riallineaTestoInModificaDopoStoria();
  s_._drawingPointerId = e.pointer;
  const DesignScreenUtils utils(s_);
  const std::optional<QString> hit = idOf(utils._hitTestTextTopmost(scene));
  s_._textTapDownScene = scene;
  s_._tapTarget = hit;
  if (transform._tryBeginTextGesture(e, scene)) return;
  const bool inside = s_._testoInModifica && utils._dentroScatolaTestoInModifica(scene);
  switch (textPointerDownIntent(idOf(s_._testoInModifica), hit, inside)) {
    case TextPointerDownIntent::switchEditTarget:
      s_._tapPointer = e.pointer;
      break;
    case TextPointerDownIntent::dragCurrentText:
      startTextDrag(s_, e.pointer, scene);
      break;
    case TextPointerDownIntent::none:
      break;
  }
}

void PointerDownPhase3::startStroke() {
  const PointerEvent& e = d_.event;
  CanvasStateAccessors a(s_);
  const bool eraser = a._tool() == DrawTool::eraser;
  const bool penInk = !eraser;
  const QString brush = DesignScreenSettingsBrushes(s_)._penStrokeBrushId();
  pointerTrace(s_, "ptr.down.stroke_begin",
               {{"path", eraser ? "eraser" : "pen_vector"}, {"brush", brush}, {"ptr", e.pointer}});
  const ToolState& tool = a._toolState();
  const double wetMix = s_._penWetMix;
  if (penInk && wetMix > 0.000001) s_._wetFlowBuffer->clear();
  s_._drawingPointerId = e.pointer;
  if (d_.penLike) {
    s_._fingerStrokeStartedAt.reset();
  } else {
    s_._fingerStrokeStartedAt = CanvasPointerStrokeTeardown::_pointerClock(e);
  }
  s_._lastSamplerTime.reset();
  s_._lastStabilizerTime.reset();
  DesignScreenStrokeGesture gesture(s_);
  if (s_._quickShapeTrial) {
    gesture._commitQuickShapeToLayer();
  } else {
    s_._quickShapePoints.clear();
    gesture._resetQuickShapeHoldProgress();
    gesture._stopQuickShapeHoldTimer();
  }
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(e, PointerPhase::down);
  const double tilt = mgmt._pointerTilt01(e);
  if (penInk && wetMix > 0.000001) {
    startUnawaited(u"ZR Design: ", DesignScreenSettingsBrushes(s_)._refreshWetMixSampler());
  }
  DesignScreenStroke stroke(s_);
  a._penSmoothTip(stroke._stylusSceneFromPointer(e));
  if (eraser && a._metalCanvasEraserActive()) {
    DesignScreenMetalPointer metal(s_);
    metal._syncMetalEraserConfig();
    metal._metalEnqueuePointer(e, {.beginStroke = true});
  }
  if (eraser) {
    gesture._resetEraserImageEraseTracking();
    startUnawaited(u"ZR Design: ", gesture._ensureEraserImageScratchPads());
    gesture._ensureEraserStampMask();
  }
  const bool needleStamp = brush.startsWith(QLatin1String("pen.tip."));
  auto live = std::make_shared<DrawStroke>();
  live->points.emplace_back(stroke._inkDepositFromPointer(e), pressure, tilt, stylusAzimuthFromPointer(e));
  live->color = eraser ? tool.penColor : tool.penInk();
  live->width = eraser ? tool.eraserWidth : tool.penWidth;
  live->isEraser = eraser;
  live->softEraser = eraser && !tool.eraserHard;
  live->penSpeedOpacity = penInk && s_._penSpeedOpacity && !needleStamp;
  live->pressureWidth = eraser ? tool.eraserPressureSize : (s_._pressureOn && !needleStamp);
  live->brushId = eraser ? a._eraserStrokeBrushId() : brush;
  live->opacityScale = eraser ? tool.eraserStrength : 1.0;
  live->wetMix = penInk ? wetMix : 0.0;
  const DesignLayerPtr layer = a._activeLayer();
  live->dentroLaLinea = !eraser && layer && layer->alphaLock;
  live->zona = s_._zonaDellaSelezione.value();
  s_._liveStroke = live;
  gesture._quickShapeTrattoNuovo(*d_.scenePos + DesignScreenStroke::_stylusTipOffsetScene());
  // A change of the live ink alone: the canvas paints the new stroke's box.
  bump(s_._liveInkTick);
}

// Phases 4 and 5.

bool PointerDownPhase4::run() {
  DesignScreenState& s = d_.s;
  const PointerEvent& e = d_.event;
  const QPointF scene = d_.scenePos.value_or(QPointF());
  if (DesignScreenFotoZona(s)._fotoProZonaGiu(e)) return true;
  if (DesignScreenFotoPro(s)._fotoProComEraGiu(e, scene)) return true;
  if (DesignScreenRitocco(s)._ritoccoGiu(e)) return true;
  if (DesignScreenGrigliaDeformazione(s)._grigliaGiu(e, scene)) return true;
  if (DesignScreenFotoPro(s)._pannelloFotoTieneLaSelezione()) return true;
  if (CanvasStateAccessors(s)._tool() != DrawTool::select) return false;
  // The select tool's pointer is its own whatever its handlers do with it.
  if (DesignScreenObjectSelect(s)._isObjectSelectWorkflow()) {
    DesignScreenObjectSelectPointer(s)._handleObjectSelectPointerDown(e, scene);
    DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  } else {
    DesignScreenBridgeZones(s)._handleUnifiedSelectPointerDown(e, scene);
  }
  return true;
}

bool PointerDownPhase5::run() {
  DesignScreenState& s = d_.s;
  if (CanvasStateAccessors(s)._tool() != DrawTool::pan) return false;
  const PointerEvent& e = d_.event;
  pointerTrace(s, "ptr.down.pan_tool", {{"ptr", e.pointer}});
  if (s._activePointerIds.size() > 1) return false;
  const QPointF scene = d_.scenePos.value_or(DesignScreenStroke(s)._sceneFromCanvasGlobal(e));
  DesignScreenTextTransform transform(s);
  transform._riallineaTestoInModificaDopoStoria();
  if (transform._tryBeginTextGesture(e, scene)) return true;
  const DesignScreenUtils utils(s);
  // A press on a text only ever opens it; the edited text moves by a press beside others.
  if (const TextElementPtr hit = utils._hitTestTextTopmost(scene)) {
    s._textTapDownScene = scene;
    s._tapTarget = hit->id;
  } else if (s._testoInModifica) {
    s._textTapDownScene = scene;
    s._tapTarget.reset();
    if (utils._dentroScatolaTestoInModifica(scene)) startTextDrag(s, e.pointer, scene);
  }
  return false;
}

}  // namespace orv::ui
