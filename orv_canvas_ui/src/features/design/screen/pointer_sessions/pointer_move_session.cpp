#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_move_session.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/pointer/object_drag_geometry.h"
#include "orv_canvas_ui/src/features/design/pointer/pointer_geometry.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_rail.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_alerts.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/screen_plane_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contorno_al_dito.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_scala_fine.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_spostamento.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_forma_vincoli.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"
#include "platform/src/haptics.h"

namespace orv::ui {
namespace {

constexpr double kFourFingerMinSpread = 8.0;
constexpr double kFourFingerChange = 40.0;
constexpr size_t kSegmentPoints = 4200;
constexpr double kRotationFollow = 0.55;
constexpr double kMinRotationStep = 1e-4;
// A pending press becomes a drag beyond this travel in sheet units.
constexpr double kDragThreshold = 6.0;
// A clone press becomes a stroke, or a stroke without a source, beyond this travel.
constexpr double kCloneDragTravel = 8.0;

// Move trace points go out at most once per 450 ms.
void traceMove(DesignScreenState& s, const char* key, const QVariantMap& data = {}) {
  const std::int64_t now = s._timers().nowMicros();
  if (s._lastMoveTraceAt && (now - *s._lastMoveTraceAt) / 1000 <= 449) return;
  s._lastMoveTraceAt = now;
  pointerTrace(s, key, data);
}

// The blowout alarm of the move side, whose warning shows as a HUD label.
DesignScreenAlerts blowoutAlarm(DesignScreenState& s) {
  return DesignScreenAlerts(
      s, [&s](const QString& key) { DesignScreenRaster(s)._showHud(S::current()->t(key)); });
}

}  // namespace

void PointerMoveSession::run() {
  if (PointerMovePhase1(*this).run()) return;
  if (PointerMovePhase2(*this).run()) return;
  if (PointerMovePhase3(*this).run()) return;
  if (PointerMovePhase4(*this).run()) return;
  PointerMovePhase5(*this).run();
}

ImageElementPtr PointerMoveSession::selectedImage() const {
  const CanvasStateAccessors a(s);
  const std::optional<QString>& id = a._selectedImageId();
  const DesignLayerListPtr layers = a._docLayers();
  if (!id || !layers) return nullptr;
  for (const DesignLayerPtr& layer : *layers) {
    for (const ImageElementPtr& image : layer->images) {
      if (image->id == *id) return image;
    }
  }
  return nullptr;
}

bool PointerMoveSession::penDraws() const {
  return s._drawingPointerId == event.pointer && s._penPointerIds.contains(event.pointer);
}

// Phase 1.

bool PointerMovePhase1::run() {
  // Layer frames, the smudge and photo tools take their pointers before and after the
  // bookkeeping once their handlers are in.
  if (DesignScreenProspettiva(s_)._prospettivaTira(m_.event)) return true;
  bookkeeping();
  if (DesignScreenSfumature(s_)._sfumaturaMuovi(m_.event)) return true;
  if (DesignScreenFotoZona(s_)._fotoProZonaMuovi(m_.event)) return true;
  if (DesignScreenRitocco(s_)._ritoccoMuovi(m_.event)) return true;
  if (DesignScreenGrigliaDeformazione(s_)._grigliaMuovi(m_.event)) return true;
  if (s_._measureDragPointerId == m_.event.pointer) {
    DesignScreenLayersTyped(s_)._updateMeasureDrag(m_.event);
    return true;
  }
  if (s_._clusterMaxFingers > 2 && !s_._drawingPointerId && !s_._liveStroke) {
    multiFingerTracking();
    return true;
  }
  if (textGestures()) return true;
  return navigation();
}

bool PointerMovePhase1::textGestures() {
  const int p = m_.event.pointer;
  DesignScreenTextTransform transform(s_);
  if (s_._textHandlePointer == p && s_._testoInModifica) {
    transform._updateTextGesture(DesignScreenStroke(s_)._sceneFromCanvasGlobal(m_.event));
    return true;
  }
  if (s_._textDragPointer == p && s_._textDragStart && s_._textDragOrigin && s_._testoInModifica) {
    m_.scenePos = DesignScreenStroke(s_)._sceneFromCanvasGlobal(m_.event);
    s_._testoInModifica->position = *s_._textDragOrigin + (*m_.scenePos - *s_._textDragStart);
    if (const std::optional<SedeDelTesto> sede = transform._sedeDelTesto(s_._testoInModifica))
      DesignScreenRaster(s_)._flushLayerRasterCacheForLiveEdit(sede->layerId);
    ++s_._textLayoutTick;
    bump(*s_._canvasRepaintTick);
    return true;
  }
  const auto forgetFarTap = [&] {
    m_.scenePos = DesignScreenStroke(s_)._sceneFromCanvasGlobal(m_.event);
    if (distance(*m_.scenePos, *s_._textTapDownScene) > kTextTapTravel) s_._tapTarget.reset();
  };
  if (s_._tapPointer == p && s_._textTapDownScene && s_._tapTarget) forgetFarTap();
  if (CanvasStateAccessors(s_)._tool() == DrawTool::pan && s_._textTapDownScene && s_._tapTarget)
    forgetFarTap();
  return false;
}

void PointerMovePhase1::bookkeeping() {
  const int p = m_.event.pointer;
  const QPointF viewport = DesignScreenStroke(s_)._viewportFromCanvasPointer(m_.event);
  s_._pointerViewportPositions[p] = viewport;
  const auto start = s_._clusterStartPositions.find(p);
  if (start != s_._clusterStartPositions.end())
    s_._clusterMaxTravel = std::max(s_._clusterMaxTravel, distance(viewport, start->second));
}

void PointerMovePhase1::multiFingerTracking() {
  if (s_._activePointerIds.size() <= 2) return;
  const DesignScreenStroke stroke(s_);
  if (s_._threeFingerStartCentroid) {
    s_._threeFingerDy = stroke._centroidActivePointers().y() - s_._threeFingerStartCentroid->y();
    s_._threeFingerMaxDy = std::max(s_._threeFingerMaxDy, s_._threeFingerDy);
  }
  if (s_._activePointerIds.size() != 4 || s_._fourFingerFired || !s_._fourFingerStartSpread ||
      *s_._fourFingerStartSpread <= kFourFingerMinSpread)
    return;
  const double change = stroke._spreadOfActivePointers() - *s_._fourFingerStartSpread;
  // Fingers drawn together copy, spread apart paste; the gesture fires once.
  if (change < -kFourFingerChange) {
    s_._fourFingerFired = true;
    pointerTrace(s_, "gesture.four_finger_copy");
    s_._haptics().impact(HapticImpact::light);
    DesignScreenSelectionHud(s_)._copySelectedToClipboard();
  } else if (change > kFourFingerChange) {
    s_._fourFingerFired = true;
    pointerTrace(s_, "gesture.four_finger_paste");
    s_._haptics().impact(HapticImpact::light);
    DesignScreenSelectionHud(s_)._pasteFromClipboard();
  }
}

bool PointerMovePhase1::navigation() {
  DesignScreenImageGeom geom(s_);
  const bool pan = s_._twoFingerPanEnabled;
  const size_t active = s_._activePointerIds.size();
  if (pan && active >= 2 && s_._objectPinchActive) {
    geom._continueSelectPinch();
    bump(*s_._canvasRepaintTick);
    return true;
  }
  const bool penDraws = m_.penDraws();
  if (pan && s_._twoFingerNavActive && !penDraws) {
    geom._applyCanvasTwoFingerTransform();
    return true;
  }
  const DrawTool tool = CanvasStateAccessors(s_)._tool();
  if (pan && active > 1 && tool == DrawTool::select && !s_._objectPinchActive && !s_._twoFingerNavActive &&
      !s_._imageHandle) {
    if (geom._maybeStartTwoFingerLayerPinchOnMove() || geom._maybeStartTwoFingerImagePinchOnMove()) {
      bump(*s_._canvasRepaintTick);
      bump(*s_._canvasStackTick);
      return true;
    }
    DesignScreenObjectSelect(s_)._freezeLayerDragForCanvasNav();
    geom._beginCanvasTwoFingerNavigation();
  }
  if (pan && DesignScreenStroke(s_)._activeTouchPointerCount() >= 2 && tool != DrawTool::select &&
      !s_._objectPinchActive && !penDraws) {
    if (!s_._twoFingerNavActive) geom._beginCanvasTwoFingerNavigation();
    geom._applyCanvasTwoFingerTransform();
    return true;
  }
  return false;
}

// Phase 2.

bool PointerMovePhase2::run() {
  m_.scenePos = DesignScreenStroke(s_)._sceneFromCanvasGlobal(m_.event);
  if (DesignScreenSymmetryEdit(s_)._onSymmetryEditPointerMove(m_.event, *m_.scenePos)) return true;
  CanvasStateAccessors a(s_);
  const bool drawing = s_._drawingPointerId == m_.event.pointer;
  if (a._metalCanvasEraserActive() && drawing) DesignScreenMetalPointer(s_)._metalEnqueuePointer(m_.event);
  if (a._metalCanvasInputActive() && drawing && !s_._quickShapeHandle) return gpuInk();
  const bool navigating = s_._twoFingerPanEnabled && s_._twoFingerNavActive;
  const ImageElementPtr image = m_.selectedImage();
  if (a._tool() == DrawTool::select && !navigating && s_._imageHandle && isCorner(*s_._imageHandle) &&
      image && (!s_._imageCornerResizePointer || s_._imageCornerResizePointer == m_.event.pointer)) {
    if (s_._meshDeformEnabled) {
      DesignScreenObjectSelect(s_)._applyImageWarpCornerDrag(*image, *s_._imageHandle, *m_.scenePos);
    } else {
      DesignScreenStroke(s_)._applyImageCornerResizeScene(
          *image, *s_._imageHandle, *m_.scenePos,
          s_._selectUniform && DesignScreenStroke::_imageResizeAspectLock());
    }
    bump(*s_._canvasRepaintTick);
    return true;
  }
  if (a._tool() == DrawTool::select && !navigating) pendingLayerPress();
  return false;
}

// A press beside the shown frame becomes a drag of the frame's body once it travels; the
// move goes on to phase 3, which moves the box in this same event.
void PointerMovePhase2::pendingLayerPress() {
  if (s_._pendingLayerPressPointer != m_.event.pointer || !s_._pendingLayerPressPoint) return;
  const QPointF start = *s_._pendingLayerPressPoint;
  if (!(distance(*m_.scenePos, start) > kDragThreshold)) return;
  const std::optional<QRectF> bounds = s_._pendingLayerPressBounds
                                           ? s_._pendingLayerPressBounds
                                           : CanvasStateAccessors(s_)._selectedLayerBounds();
  DesignScreenImageHelpers(s_)._clearPendingLayerBody();
  if (!bounds) return;
  CanvasStateAccessors(s_)._selectedLayerBounds(bounds);
  s_._layerDragHandle = HandleType::body;
  s_._layerDragStart = start;
  DesignScreenMisuraSpostamento(s_)._gestoSuiLivelliInizia(*bounds);
  bump(*s_._canvasRepaintTick);
}

bool PointerMovePhase2::gpuInk() {
  const PointerEvent& e = m_.event;
  CanvasStateAccessors a(s_);
  DesignScreenStroke stroke(s_);
  DesignScreenMetalPointer metal(s_);
  m_.scenePos = stroke._inkSceneFromPointer(e);
  if (!a._activeMachineSamplerInk() && !a._useMachineInk()) {
    const QPointF deposit = metal._metalMirrorDocumentOnMove(e).value_or(*m_.scenePos);
    metal._metalEnqueuePointer(e, {.depositScene = deposit});
    DesignScreenMetalDocument(s_)._dopoLaMossaFuoriDalFoglio();
    DesignScreenStrokeGesture gesture(s_);
    if (gesture._toolUsesPenInk()) gesture._updateQuickShapeHoldFromLivePointer(*m_.scenePos);
    return true;
  }
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(e);
  const double tilt = mgmt._pointerTilt01(e);
  const QPointF deposit = stroke._inkDepositForDrawing(e);
  DesignScreenStrokeTuningHud(s_)._hudUpdateLiveInput(deposit, pressure, tilt);
  metal._metalEnqueueMachineSampler(CanvasPointerStrokeTeardown::_pointerClock(e), deposit,
                                    a._activeSamplerSettings(), pressure, stylusAzimuthFromPointer(e), tilt);
  metal._metalAppendDocumentBundlesFromScratch(e);
  blowoutAlarm(s_)._feedBlowoutAlarmFromMove();
  DesignScreenMetalDocument(s_)._dopoLaMossaFuoriDalFoglio();
  DesignScreenStrokeGesture(s_)._updateQuickShapeHoldFromLivePointer(*m_.scenePos);
  return true;
}

// Phase 3.

bool PointerMovePhase3::run() {
  const CanvasStateAccessors a(s_);
  if (a._tool() != DrawTool::select || !m_.scenePos) return false;
  if (!a._selectedImageId() && s_._layerDragHandle && s_._layerGestureStartBounds && s_._layerDragStart) {
    if (*s_._layerDragHandle == HandleType::rotate) {
      rotateLayers();
    } else if (isCorner(*s_._layerDragHandle) && s_._meshDeformEnabled && s_._selezioneRett) {
      DesignScreenSelezioneRettangolo(s_)._distorciSelezioneVerso(*s_._layerDragHandle, *m_.scenePos);
      bump(*s_._canvasRepaintTick);
    } else {
      resizeLayers();
    }
    // The rail follows the frame on every move; the rest of the selection's publication waits.
    DesignScreenBridgeRail(s_)._updateSelectionRailAnchor();
    DesignScreenScalaFine(s_)._scalaOsserva();
    return true;
  }
  if (s_._marqueePointer == m_.event.pointer) {
    s_._marqueeCurrent = *m_.scenePos;
    bump(*s_._canvasRepaintTick);
    return true;
  }
  if (s_._contourPointer != m_.event.pointer || s_._contourPoints.empty() || s_._contourClosed) return false;
  if (DesignScreenContornoAlDito(s_)._contornoSegue(*m_.scenePos)) bump(*s_._canvasRepaintTick);
  return true;
}

void PointerMovePhase3::rotateLayers() {
  CanvasStateAccessors a(s_);
  DesignScreenObjectSelect object(s_);
  const QPointF centre = s_._layerGestureStartBounds->center();
  const QPointF d = *m_.scenePos - centre;
  const double turn = wrapToPi(std::atan2(d.y(), d.x()) - std::numbers::pi / 2 - s_._rotateHandleGrabAngle);
  const double target = snapRotationRadians(s_._rotateStartSelectionAngle + turn * kRotationFollow);
  const double step = wrapToPi(target - a._layerSelectionAngle());
  const bool onGpu = object._gestoOggettoSuGpu();
  if (std::abs(step) > kMinRotationStep) {
    s_._objectTransformChanged = true;
    if (onGpu && s_._objectGestureActive) {
      if (object._layerHasGpuOverlay()) {
        object._applyLayerRotation(step, {.overlayOnly = true});
        s_._layerGestureOverlayRotation += step;
      }
    } else {
      object._applyLayerRotation(step);
    }
    a._layerSelectionAngle(target);
  }
  if (const std::optional<QRectF>& bounds = a._selectedLayerBounds())
    DesignScreenImageGeom(s_)._setLayerRotationHud(bounds->center(), a._layerSelectionAngle());
  if (onGpu && s_._objectGestureActive) {
    DesignScreenMetalDocument(s_)._metalSyncObjectTransform();
  } else if (s_._selectionAlreadyLifted) {
    DesignScreenSelezioneSullaGpu(s_)._spostaSelezioneSullaGpu();
  }
  bump(*s_._canvasRepaintTick);
}

void PointerMovePhase3::resizeLayers() {
  const QPointF delta = *m_.scenePos - *s_._layerDragStart;
  const std::optional<QRectF> box =
      layerBoundsForDrag(*s_._layerGestureStartBounds, *s_._layerDragHandle, delta, s_._selectUniform);
  if (box) DesignScreenMisuraSpostamento(s_)._gestoSuiLivelliMuove(*box);
  bump(*s_._canvasRepaintTick);
}

// Phase 4.

bool PointerMovePhase4::run() {
  if (cloneStamp()) return true;
  imageBodyThreshold();
  if (trialShapeHandleDrag()) return true;
  CanvasStateAccessors a(s_);
  const bool suppressed = s_._twoFingerPanEnabled && s_._twoFingerNavActive && !m_.penDraws();
  const bool drawing = s_._drawingPointerId == m_.event.pointer;
  const bool penOrEraser = DesignScreenStrokeGesture(s_)._toolUsesPenInk() || a._tool() == DrawTool::eraser;
  if (penOrEraser && !a._activeMachineSamplerInk() && !suppressed && drawing && s_._liveStroke)
    return penOrEraserInk();
  if (!a._activeMachineSamplerInk() || !drawing || a._metalCanvasInputActive() || suppressed) return false;
  return samplerInk();
}

bool PointerMovePhase4::penOrEraserInk() {
  const PointerEvent& e = m_.event;
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(e);
  const double tilt = mgmt._pointerTilt01(e);
  const double azimuth = stylusAzimuthFromPointer(e);
  const double minimum = zoomAwareMinDistance(s_._penMinDistancePx, s_._clusterViewScale);
  DesignScreenStroke stroke(s_);
  std::vector<StrokePoint>& points = s_._liveStroke->points.modifica();
  DesignScreenStrokeGesture gesture(s_);
  const bool holdOn = CanvasStateAccessors(s_)._quickShapeEnabled();
  const auto feedHold = [&] {
    if (holdOn && m_.scenePos) gesture._updateQuickShapeHoldFromLivePointer(*m_.scenePos);
  };
  const bool eraser = CanvasStateAccessors(s_)._tool() == DrawTool::eraser;
  DesignScreenProspettiva guides(s_);
  if (!eraser) {
    const QPointF deposit = guides._agganciaAllaProspettiva(stroke._advancePenStabilization(e));
    if (points.empty() || distance(points.back().position(), deposit) < minimum) {
      feedHold();
      return true;
    }
    CanvasPointerGestureHelpers(s_)._appendInterpolatedPenPoints(points.back(), deposit, azimuth, pressure,
                                                                 tilt);
  } else {
    const QPointF deposit = guides._agganciaAllaProspettiva(stroke._inkSceneFromPointer(e));
    if (!points.empty() && distance(points.back().position(), deposit) < minimum) {
      feedHold();
      return true;
    }
    points.emplace_back(deposit, pressure, tilt, 0.0);
  }
  feedHold();
  if (eraser) {
    if (s_._liveStroke) gesture._touchEraserImagePads(*s_._liveStroke);
    // Off the engine only the live stroke changed: the images it erases tell of their own
    // changes when their pixels are laid back.
    if (CanvasStateAccessors(s_)._metalCanvasInputActive()) {
      bump(*s_._canvasRepaintTick);
    } else {
      bump(s_._liveInkTick);
    }
  } else {
    bump(s_._liveInkTick);
  }
  return true;
}

// The clone stamp's pointer: without a source a drag says so and ends; with one, the
// stroke begins past 8 units from the press and stamps along the pointer's path.
bool PointerMovePhase4::cloneStamp() {
  CanvasStateAccessors a(s_);
  if (a._tool() != DrawTool::select || a._selectionRasterMode() != SelectionRasterMode::clone ||
      s_._rasterTapPointer != m_.event.pointer || !s_._rasterTapPoint || !s_._rasterTapImageId ||
      !m_.scenePos)
    return false;
  const ImageElementPtr image = DesignScreenImageHelpers(s_)._findImageById(*s_._rasterTapImageId);
  if (!image || !image->image) return true;
  const QPointF scene = *m_.scenePos;
  const bool far = distance(*s_._rasterTapPoint, scene) > kCloneDragTravel;
  DesignScreenImageRasterEdit edit(s_);
  if (!s_._cloneSourceSet) {
    if (!far) return true;
    DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.clone_need_source")));
    DesignScreenImageHelpers(s_)._clearRasterTapTracking();
    edit._abortCloneStroke();
    return true;
  }
  if (!far) return true;
  const std::optional<QPoint> start = scenePointToImageBitmapPixel(*image, *s_._rasterTapPoint);
  if (!start) return true;
  if (!s_._cloneStrokeStarted && !s_._cloneStrokeReady) {
    s_._cloneStrokeStarted = true;
    s_._clonePendingPoints.push_back(scene);
    edit._cloneBeginStrokeAsync(image, start->x(), start->y());
  } else if (!s_._cloneStrokeReady) {
    s_._clonePendingPoints.push_back(scene);
  } else if (!s_._cloneWorkingRgba.empty() && s_._cloneLastScene) {
    edit._cloneStampTo(*image, scene);
  }
  bump(*s_._canvasRepaintTick);
  return true;
}

// A press on the selected image's body becomes its drag once it travels; phase 5 then
// moves the image in this same event.
void PointerMovePhase4::imageBodyThreshold() {
  if (CanvasStateAccessors(s_)._tool() != DrawTool::select ||
      (s_._twoFingerPanEnabled && s_._twoFingerNavActive))
    return;
  if (s_._pendingImagePressPointer != m_.event.pointer || !s_._pendingImagePressPoint || s_._imageHandle ||
      !m_.scenePos)
    return;
  if (!(distance(*m_.scenePos, *s_._pendingImagePressPoint) > kDragThreshold)) return;
  s_._imageHandle = HandleType::body;
  DesignScreenImageHelpers(s_)._clearSelectBodyPending();
  bump(*s_._canvasRepaintTick);
}

bool PointerMovePhase4::trialShapeHandleDrag() {
  if (!DesignScreenStrokeGesture(s_)._formaInProvaQui() || !s_._quickShapeHandle || !s_._quickShapeTrial ||
      s_._drawingPointerId != m_.event.pointer || !m_.scenePos)
    return false;
  const int index = *s_._quickShapeHandle;
  std::vector<QPointF> points = s_._quickShapeTrial->controlPoints;
  if (index < 0 || index >= static_cast<int>(points.size())) return true;
  points[static_cast<size_t>(index)] = *m_.scenePos;
  s_._quickShapeTrial = DesignScreenFormaVincoli(s_)._quickShapeConVincoli(
      s_._quickShapeTrial->copyWith({.controlPoints = points}), index);
  bump(s_._overlayRepaintTick);
  return true;
}

bool PointerMovePhase4::samplerInk() {
  const PointerEvent& e = m_.event;
  if (!s_._liveStroke) {
    traceMove(s_, "ptr.move.sampler_no_stroke", {{"ptr", e.pointer}});
    return true;
  }
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(e);
  const double tilt = mgmt._pointerTilt01(e);
  const size_t before = s_._liveStroke->points.size();
  const QPointF deposit = DesignScreenStroke(s_)._inkDepositForDrawing(e);
  const std::int64_t time = CanvasPointerStrokeTeardown::_pointerClock(e);
  s_._machineSampler.sampleBundlesToDrawStroke(*s_._liveStroke, deposit, time, s_._liveMachineDots,
                                               *CanvasStateAccessors(s_)._activeSamplerSettings(), pressure,
                                               false, DesignScreenStrokeTuningHud(s_)._activeLiveTuning(),
                                               stylusAzimuthFromPointer(e), tilt);
  if (s_._liveStroke->points.size() >= kSegmentPoints)
    CanvasPointerStrokeCommit(s_)._commitMachineStrokeSegment(time);
  if (m_.scenePos) DesignScreenStrokeGesture(s_)._updateQuickShapeHoldFromLivePointer(*m_.scenePos);
  const size_t after = s_._liveStroke->points.size();
  const std::int64_t throttleMs = canvasPointerIsPenLike(e) ? 3 : 8;
  if (after <= before && s_._lastSamplerTime && (time - *s_._lastSamplerTime) / 1000 < throttleMs) {
    traceMove(s_, "ptr.move.sampler_throttle_skip");
    return true;
  }
  s_._lastSamplerTime = time;
  blowoutAlarm(s_)._feedBlowoutAlarmFromMove();
  bump(s_._liveInkTick);
  return true;
}

// Phase 5.

bool PointerMovePhase5::run() {
  if (CanvasStateAccessors(s_)._tool() != DrawTool::select) return false;
  if ((s_._twoFingerPanEnabled && s_._twoFingerNavActive) || !s_._imageHandle || !m_.scenePos) return false;
  const ImageElementPtr image = m_.selectedImage();
  if (!image) return false;
  const QPointF p = *m_.scenePos;
  if (*s_._imageHandle == HandleType::body) {
    image->position = s_._imageStartPosition + (p - s_._imageDragStart);
  } else if (*s_._imageHandle == HandleType::rotate) {
    const QPointF centre =
        s_._imageStartPosition + QPointF(s_._imageStartSize.width() / 2, s_._imageStartSize.height() / 2);
    const QPointF d = p - centre;
    const double a = wrapToPi(std::atan2(d.y(), d.x()) - std::numbers::pi / 2 - s_._imageStartPointerAngle);
    image->rotation = snapRotationRadians(s_._imageStartRotation + a * kRotationFollow);
    DesignScreenImageGeom(s_)._setLayerRotationHud(centre, image->rotation);
  }
  s_._layerDragHandle.reset();
  bump(*s_._canvasRepaintTick);
  DesignScreenBridgeRail(s_)._updateSelectionRailAnchor();
  DesignScreenScalaFine(s_)._scalaOsserva();
  return false;
}

}  // namespace orv::ui
