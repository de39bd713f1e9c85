#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"

#include <algorithm>
#include <set>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_transform.h"
#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"
#include "orv_design_core/src/pen_input/palm_rejection_policy.h"

namespace orv::ui {

bool CanvasPointerCoreHelpers::_isStylusActive() const {
  return std::any_of(s_._activePointerIds.begin(), s_._activePointerIds.end(),
                     [this](int id) { return s_._penPointerIds.contains(id); });
}

bool CanvasPointerCoreHelpers::_clusterMovedCanvas(const std::optional<ViewMatrix>& startView) const {
  return canvasPointerClusterMovedCanvas(startView ? startView : s_._clusterStartView,
                                         s_._viewport().matrix());
}

void CanvasPointerCoreHelpers::_onPointerCancel(const PointerEvent& event) {
  const int p = event.pointer;
  DesignScreenSfumature(s_)._sfumaturaSu(event, true);
  if (DesignScreenProspettiva(s_)._prospettivaLascia(p)) return;
  DesignScreenFotoPro(s_)._fotoProComEraSu(event);
  CanvasStateAccessors a(s_);
  CanvasPointerStrokeTeardown teardown(s_);
  const bool drawing = s_._drawingPointerId == p;
  if (drawing && teardown._hasLiveInkStroke()) {
    teardown._teardownLiveStroke(StrokeTeardownReason::pointerCancel, event);
  } else if (drawing && a._metalCanvasInputActive()) {
    DesignScreenMetalPointer(s_)._metalChiudiTrattoAlRilascio(event);
  }
  s_._pointerViewportPositions.erase(p);
  DesignScreenLayersTyped(s_)._cancelMeasureDrag(p);
  if (s_._imageCornerResizePointer == p) s_._imageCornerResizePointer.reset();
  if (s_._pendingImagePressPointer == p) {
    s_._pendingImagePressPointer.reset();
    s_._pendingImagePressPoint.reset();
  }
  if (s_._pendingLayerPressPointer == p) DesignScreenImageHelpers(s_)._clearPendingLayerBody();
  if (s_._marqueePointer == p) DesignScreenImageHelpers(s_)._clearMarquee();
  DesignScreenGrigliaDeformazione(s_)._grigliaSu(event);
  if (s_._rasterTapPointer == p) {
    if (a._selectionRasterMode() == SelectionRasterMode::clone)
      DesignScreenImageRasterEdit(s_)._abortCloneStroke();
    DesignScreenImageHelpers(s_)._clearRasterTapTracking();
  }
  DesignScreenTextTransform text(s_);
  if (s_._textHandlePointer == p) text._cancelTextGesture();
  if (s_._textDragPointer == p) {
    text._annullaTransazioneTesto();
    text._clearTextDragFields();
  }
  if (s_._symmetryDragHandle && drawing) DesignScreenSymmetryEdit(s_)._clearSymmetryEditDrag();
  s_._penPointerIds.erase(p);
  s_._fingerPointerIds.erase(p);
  std::erase(s_._activePointerIds, p);
  s_._clusterStartPositions.erase(p);
  const std::set<int> active(s_._activePointerIds.begin(), s_._activePointerIds.end());
  if (navigationPointerCount(active, s_._penPointerIds) < 2) {
    DesignScreenImageGeom(s_)._endCanvasTwoFingerNavigation();
    DesignScreenImageGeom(s_)._endSelectPinch();
  }
  if (s_._penPointerIds.empty()) teardown._restoreToolAfterInvertedStylus();
  DesignScreenCronologia(s_)._fermaIndietroVeloce(s_._activePointerIds.empty());
  if (s_._activePointerIds.empty()) {
    s_._vistaFerma().tuttoFermo();
    s_._clusterMaxFingers = 0;
    s_._clusterStartedAt.reset();
    s_._clusterMaxTravel = 0.0;
    s_._clusterStartPositions.clear();
    s_._clusterStartView.reset();
    s_._fingerStrokeStartedAt.reset();
  }
  // The machine's hits drawn so far stay on the layer, without a step of their own.
  if (a._useMachineInk() && drawing && !s_._liveMachineDots.empty())
    CanvasPointerStrokeCommit(s_)._autoCommitMachineChunk();
  if (drawing) {
    s_._liveStroke = nullptr;
    s_._lastSamplerTime.reset();
    s_._lastStabilizerTime.reset();
    a._drawingPointerId(std::nullopt);
  }
  if (a._tool() == DrawTool::select) s_._canvasRepaintTick->setValue(s_._canvasRepaintTick->value() + 1);
}

}  // namespace orv::ui
