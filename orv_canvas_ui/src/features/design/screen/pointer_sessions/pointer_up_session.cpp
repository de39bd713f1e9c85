#include "orv_canvas_ui/src/features/design/screen/pointer_sessions/pointer_up_session.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"

#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_contorno_al_dito.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_coda_correzione.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_forma_vincoli.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_uno_alla_volta.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas/gestures/canvas_gesture_handler.h"
#include "orv_design_core/src/painter_rules/design_raster_tools.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

// A raster tap is a release at most this far from its press.
constexpr double kRasterTapTravel = 6.0;

bool withinTap(const std::optional<QPointF>& down, QPointF up) {
  return down && std::hypot(down->x() - up.x(), down->y() - up.y()) <= kTextTapTravel;
}

QString sceneText(QPointF p) {
  return QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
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

void PointerUpSession::tapSelection() {
  const QPointF workspace = DesignScreenStroke(s)._sceneFromCanvasGlobal(event) +
                            DesignScreenFloatingSheets(s)._activeSheetCraftOrigin();
  DesignScreenSelezioneAlTocco(s)._selezionaAlTocco(workspace, true);
}

// Phase 1.

bool PointerUpPhase1::run() {
  // The smudge, layer frames and photo tools end here once their handlers are in.
  const int p = u_.event.pointer;
  if (DesignScreenSfumature(s_)._sfumaturaSu(u_.event)) {
    s_._pointerViewportPositions.erase(p);
    u_.endCluster();
    return true;
  }
  if (DesignScreenFormaVincoli(s_)._quickShapeDitoSu(p)) return true;
  if (DesignScreenProspettiva(s_)._prospettivaLascia(p)) return true;
  if (DesignScreenFotoZona(s_)._fotoProZonaSu(u_.event) || DesignScreenRitocco(s_)._ritoccoSu(u_.event) ||
      DesignScreenFotoPro(s_)._fotoProComEraSu(u_.event) ||
      DesignScreenGrigliaDeformazione(s_)._grigliaSu(u_.event)) {
    s_._pointerViewportPositions.erase(p);
    u_.endCluster();
    return true;
  }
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
  if (s_._textTapOutsidePointer == p) {
    const std::optional<QPointF> start = std::exchange(s_._textTapOutsideStart, std::nullopt);
    s_._textTapOutsidePointer.reset();
    const QPointF at = DesignScreenStroke(s_)._sceneFromCanvasGlobal(u_.event);
    if (withinTap(start, at)) DesignScreenUtils(s_)._deselectTextEditIfTapOutside(at);
  }
  if (selectGestures()) return true;
  if (s_._symmetryDragHandle && s_._drawingPointerId == p) {
    DesignScreenSymmetryEdit(s_)._clearSymmetryEditDrag();
    CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
    bump(*s_._canvasRepaintTick);
    u_.endCluster();
    return true;
  }
  if (DesignScreenStrokeGesture(s_)._formaInProvaQui() && s_._quickShapeHandle && s_._drawingPointerId == p) {
    CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
    s_._quickShapeHandle.reset();
    bump(s_._overlayRepaintTick);
    u_.endCluster();
    return true;
  }
  return false;
}

// The select tool's layer frame and finger contour end here.
bool PointerUpPhase1::selectGestures() {
  CanvasStateAccessors a(s_);
  if (a._tool() != DrawTool::select) return false;
  const int p = u_.event.pointer;
  if (s_._pendingLayerPressPointer == p) {
    DesignScreenImageHelpers(s_)._clearPendingLayerBody();
    if (!s_._layerDragHandle) {
      // A tap beside the frame lets it go and selects what lies under the tap.
      pointerTrace(s_, "select.layer_deselect_tap_outside", {{"ptr", p}});
      a._selectedLayerBounds(std::nullopt);
      a._layerSelectionAngle(0);
      bump(*s_._canvasRepaintTick);
      DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
      u_.tapSelection();
      u_.endCluster();
      return true;
    }
  }
  if (s_._layerDragHandle && s_._layerGestureStartBounds && a._selectedLayerBounds()) {
    s_._layerDragHandle.reset();
    s_._layerDragStart.reset();
    s_._layerGestureStartBounds.reset();
    s_._layerGestureLastBounds.reset();
    DesignScreenObjectSelect(s_)._commitLayerBoundsGesture();
    DesignScreenImageGeom(s_)._clearRotationHud();
    bump(*s_._canvasRepaintTick);
    u_.endCluster();
    return true;
  }
  if (DesignScreenContornoAlDito(s_)._contornoRilascio(u_.event)) {
    bump(*s_._canvasRepaintTick);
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
  if (textGestureEnds() || textTaps()) return true;
  if (s_._marqueePointer != u_.event.pointer) return false;
  pointerTrace(s_, "select.marquee_end");
  DesignScreenImageHelpers(s_)._finishMarqueeSelection(
      DesignScreenStroke(s_)._sceneFromCanvasGlobal(u_.event));
  s_._objectTransformChanged = false;
  bump(*s_._canvasRepaintTick);
  u_.endCluster();
  return true;
}

// The text tool's pointer is let go with the gesture it made, so no stale drawing pointer
// holds back the next cluster's gestures.
void PointerUpPhase4::releaseTextToolPointer() {
  if (CanvasStateAccessors(s_)._tool() != DrawTool::text || s_._drawingPointerId != u_.event.pointer) return;
  CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
  s_._textTapDownScene.reset();
  s_._tapTarget.reset();
}

// A handle gesture or a body drag of the edited text ends with its pointer.
bool PointerUpPhase4::textGestureEnds() {
  const int p = u_.event.pointer;
  DesignScreenTextTransform transform(s_);
  if (s_._textHandlePointer == p) {
    transform._endTextGesture();
  } else if (s_._textDragPointer == p) {
    const bool tap = withinTap(s_._textDragStart, DesignScreenStroke(s_)._sceneFromCanvasGlobal(u_.event));
    transform._committaTransazioneTesto();
    transform._clearTextDragFields();
    if (tap && s_._testoInModifica) {
      pointerTrace(s_, "text.edit_tap", {{"id", s_._testoInModifica->id}});
      DesignScreenUtils(s_)._riapriCursoreSulTestoSelezionato(s_._testoInModifica);
    }
  } else {
    return false;
  }
  releaseTextToolPointer();
  // The pan tool's press recorded a tap that its drag has spent.
  if (CanvasStateAccessors(s_)._tool() == DrawTool::pan) {
    s_._textTapDownScene.reset();
    s_._tapTarget.reset();
  }
  u_.endCluster();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  return true;
}

// Taps that open a text, finish the selected one or place a new one.
bool PointerUpPhase4::textTaps() {
  const int p = u_.event.pointer;
  const DrawTool tool = CanvasStateAccessors(s_)._tool();
  const QPointF at = DesignScreenStroke(s_)._sceneFromCanvasGlobal(u_.event);
  DesignScreenUtils utils(s_);
  const auto open = [&](const char* key, const QString& id) {
    const TextElementPtr text = utils._findTextFromTop(id);
    if (!text) return false;
    pointerTrace(s_, key, {{"id", id}});
    utils._openTextEditorAtScene(at, text);
    bump(*s_._canvasRepaintTick);
    return true;
  };
  if (s_._tapPointer == p) {
    s_._tapPointer.reset();
    const bool tap = withinTap(std::exchange(s_._textTapDownScene, std::nullopt), at);
    const std::optional<QString> id = std::exchange(s_._tapTarget, std::nullopt);
    releaseTextToolPointer();
    u_.endCluster();
    if (tap && id) open("text.edit_select", *id);
    return true;
  }
  if (tool == DrawTool::pan && s_._textTapDownScene) {
    const bool tap = withinTap(std::exchange(s_._textTapDownScene, std::nullopt), at);
    const std::optional<QString> id = std::exchange(s_._tapTarget, std::nullopt);
    if (tap && id && open("text.edit_pan", *id)) {
      u_.endCluster();
      return true;
    }
    if (tap && !id && s_._testoInModifica) {
      pointerTrace(s_, "text.deselect_tap_pan");
      DesignScreenTestoUnoAllaVolta(s_)._concludiTestoSelezionato();
      u_.endCluster();
      return true;
    }
  }
  if (tool != DrawTool::text || s_._drawingPointerId != p) return false;
  CanvasStateAccessors(s_)._drawingPointerId(std::nullopt);
  const bool tap = withinTap(std::exchange(s_._textTapDownScene, std::nullopt), at);
  const std::optional<QString> id = std::exchange(s_._tapTarget, std::nullopt);
  const bool closing = s_._textCaretClosedPointer == p;
  s_._textCaretClosedPointer.reset();
  const bool armed = s_._textAddArmed;
  u_.endCluster();
  if (tap && id) {
    open("text.edit", *id);
  } else if (tap && !armed && (closing || s_._testoInModifica)) {
    pointerTrace(s_, "text.deselect_tap");
    DesignScreenTestoUnoAllaVolta(s_)._concludiTestoSelezionato();
  } else if (tap && !s_._testoInModifica && !(!armed && closing)) {
    pointerTrace(s_, "text.new", {{"scene", sceneText(at)}});
    utils._openTextEditorAtScene(at);
    bump(*s_._canvasRepaintTick);
  }
  return true;
}

// Phase 5.

bool PointerUpPhase5::run() {
  // Every up that reaches past the taps clears the object gesture.
  if (rasterTap() || imageTap()) return true;
  commitImageTransform();
  s_._imageHandle.reset();
  DesignScreenImageGeom(s_)._clearRotationHud();
  bump(*s_._canvasRepaintTick);
  u_.endCluster();
  return false;
}

// The release of a press on an image in a raster mode. The clone stamp ends its stroke, or
// a tap sets its source; the magic wand and the mask run with their own tools.
bool PointerUpPhase5::rasterTap() {
  if (s_._rasterTapPointer != u_.event.pointer) return false;
  const std::optional<QPointF> down = s_._rasterTapPoint;
  const std::optional<QString> id = s_._rasterTapImageId;
  DesignScreenImageHelpers helpers(s_);
  helpers._clearRasterTapTracking();
  const ImageElementPtr image = id ? helpers._findImageById(*id) : nullptr;
  const QPointF up = DesignScreenStroke(s_)._sceneFromCanvasGlobal(u_.event);
  const bool tap = down && std::hypot(down->x() - up.x(), down->y() - up.y()) <= kRasterTapTravel;
  if (CanvasStateAccessors(s_)._selectionRasterMode() == SelectionRasterMode::clone) {
    DesignScreenImageRasterEdit edit(s_);
    if (s_._cloneStrokeReady && image) {
      edit._finalizeCloneStroke(image);
    } else {
      if (s_._cloneStrokeStarted) edit._abortCloneStroke();
      const std::optional<QPoint> pixel =
          image && down && tap ? scenePointToImageBitmapPixel(*image, *down) : std::nullopt;
      if (pixel) {
        s_._cloneSourceSet = true;
        s_._cloneSourceX = pixel->x();
        s_._cloneSourceY = pixel->y();
        DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.clone_origin_set")), 3, true);
      } else if (image && down && !tap && !s_._cloneSourceSet) {
        DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.clone_need_source")));
      }
    }
  } else if (down && image && tap) {
    // The wand runs at the down point: where the finger landed, not where it lifted.
    const SelectionRasterMode mode = CanvasStateAccessors(s_)._selectionRasterMode();
    if (mode == SelectionRasterMode::magicWand) DesignScreenImageRasterEdit(s_)._runMagicWand(image, *down);
    if (mode == SelectionRasterMode::mask) DesignScreenImageRasterEdit(s_)._tryApplyMaskToImage(image);
  }
  bump(*s_._canvasRepaintTick);
  u_.endCluster();
  return true;
}

// A press on or beside the selected image that never became a drag: a tap on the image
// keeps it, a tap elsewhere lets it go and selects what lies under the tap.
bool PointerUpPhase5::imageTap() {
  CanvasStateAccessors a(s_);
  if (a._tool() != DrawTool::select || s_._pendingImagePressPointer != u_.event.pointer) return false;
  const std::optional<QPointF> down = s_._pendingImagePressPoint;
  DesignScreenImageHelpers helpers(s_);
  helpers._clearSelectBodyPending();
  if (s_._imageHandle) return false;
  const ImageElementPtr selected = helpers._selectedImage();
  const DesignLayerListPtr layers = a._docLayers();
  const bool hit = selected && down && layers && hitTestImage(layers->items(), *down) == selected;
  bump(*s_._canvasRepaintTick);
  if (hit) {
    s_._objectTransformChanged = false;
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  } else {
    a._selectedImageId(std::nullopt);
    DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
    u_.tapSelection();
  }
  u_.endCluster();
  return true;
}

void PointerUpPhase5::commitImageTransform() {
  if (CanvasStateAccessors(s_)._tool() != DrawTool::select || !s_._imageHandle) return;
  if (s_._imageWarpQuad && s_._imageWarpImageId == CanvasStateAccessors(s_)._selectedImageId()) {
    // The bake runs on by itself; it checks the editor after its wait.
    startUnawaited(u"ZR Design: ", DesignScreenObjectSelect(s_)._commitImageWarpBake());
    return;
  }
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage())
    DesignScreenLayersMgmt(s_)._commitImageTransformHistory(*image);
}

}  // namespace orv::ui
