#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"

#include <algorithm>
#include <set>

#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_geom.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/pointer_trace.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cronologia.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_design_core/src/pen_input/palm_rejection_policy.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kTapMaxUs = 400000;
constexpr double kTapMaxTravel = 14.0;
constexpr double kSwipeMinTravel = 40.0;

WorkspaceGestureBindings bindingsOf(const DesignScreenState& s) {
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) return {};
  return container->read(workspaceGestureBindingsProvider);
}

}  // namespace

void CanvasPointerGestureHelpers::_appendInterpolatedPenPoints(const StrokePoint& last, QPointF target,
                                                               double azimuth, double pressure, double tilt) {
  if (!s_._liveStroke) return;
  const double step = std::max(0.72 * zoomAwareMinDistance(s_._penMinDistancePx, s_._clusterViewScale), 0.45);
  const std::vector<PenSegmentSample> samples = canvasPointerInterpolatePenSegment(
      last.position(), target, last.azimuth(), azimuth, last.pressure(), pressure, step, last.tilt(), tilt);
  std::vector<StrokePoint>& points = s_._liveStroke->points.modifica();
  for (const PenSegmentSample& p : samples) points.emplace_back(p.pos, p.pressure, p.tilt, p.azimuth);
}

void CanvasPointerGestureHelpers::_finalizePointerCluster(const PointerEvent& event) {
  const int p = event.pointer;
  std::erase(s_._activePointerIds, p);
  const bool rewinding = DesignScreenCronologia(s_)._fermaIndietroVeloce(s_._activePointerIds.empty());
  s_._penPointerIds.erase(p);
  s_._fingerPointerIds.erase(p);
  if (s_._penPointerIds.empty()) CanvasPointerStrokeTeardown(s_)._restoreToolAfterInvertedStylus();
  const std::set<int> active(s_._activePointerIds.begin(), s_._activePointerIds.end());
  if (navigationPointerCount(active, s_._penPointerIds) < 2) {
    DesignScreenImageGeom geom(s_);
    geom._endCanvasTwoFingerNavigation();
    geom._endSelectPinch();
  }
  if (!s_._activePointerIds.empty()) return;
  // With every pointer up no stroke is live: the needle hits of the one that ended belong to
  // it now. Held on, every flat picture drawn later (thumbnails, exports) would lay them
  // again as live ink, an undo or not.
  s_._liveMachineDots.clear();
  s_._fingerStrokeStartedAt.reset();
  s_._vistaFerma().tuttoFermo();
  if (!rewinding && !_maybeFireWorkspaceSwipeGesture()) _maybeFireWorkspaceTapGesture();
  resetCluster();
}

void CanvasPointerGestureHelpers::resetCluster() {
  s_._clusterMaxFingers = 0;
  s_._threeFingerDy = 0.0;
  s_._threeFingerMaxDy = 0.0;
  s_._threeFingerStartView.reset();
  s_._threeFingerStartCentroid.reset();
  s_._threeFingerEndedNav = false;
  s_._fourFingerStartSpread.reset();
  s_._fourFingerFired = false;
  s_._clusterStartedAt.reset();
  s_._clusterMaxTravel = 0.0;
  s_._clusterStartPositions.clear();
  s_._clusterStartView.reset();
}

void CanvasPointerGestureHelpers::_maybeFireWorkspaceTapGesture() {
  if (s_._drawingPointerId || s_._liveStroke || s_._clusterPinchedObject) return;
  if (!s_._clusterStartedAt) return;
  const std::int64_t lasted = s_._timers().nowMicros() - *s_._clusterStartedAt;
  if (lasted >= kTapMaxUs || s_._clusterMaxTravel >= kTapMaxTravel) return;
  if (CanvasPointerCoreHelpers(s_)._clusterMovedCanvas()) return;
  const int fingers = s_._clusterMaxFingers;
  if (fingers < 2) return;
  const WorkspaceGestureTrigger trigger =
      fingers == 2 ? WorkspaceGestureTrigger::twoFingerTap : WorkspaceGestureTrigger::threeFingerTap;
  DesignScreenLayersMgmt mgmt(s_);
  switch (bindingsOf(s_).actionFor(trigger).value_or(WorkspaceGestureAction::quickEdit)) {
    case WorkspaceGestureAction::undo:
      if (!mgmt._puoAnnullare()) return;
      pointerTrace(s_, "gesture.tap_undo", {{"fingers", fingers}});
      mgmt._undoLast();
      return;
    case WorkspaceGestureAction::redo:
      if (!mgmt._puoRipristinare()) return;
      pointerTrace(s_, "gesture.tap_redo", {{"fingers", fingers}});
      mgmt._redoLast();
      return;
    case WorkspaceGestureAction::quickEdit:
      return;
  }
}

bool CanvasPointerGestureHelpers::_maybeFireWorkspaceSwipeGesture() {
  if (s_._drawingPointerId || s_._liveStroke || s_._clusterPinchedObject || s_._clusterMovedView)
    return false;
  const int fingers = s_._clusterMaxFingers;
  if (fingers <= 2 || s_._threeFingerMaxDy <= kSwipeMinTravel) return false;
  if (CanvasPointerCoreHelpers(s_)._clusterMovedCanvas(s_._threeFingerStartView)) return false;
  DesignScreenLayersMgmt mgmt(s_);
  const std::optional<WorkspaceGestureAction> action =
      bindingsOf(s_).actionFor(WorkspaceGestureTrigger::threeFingerSwipeDown);
  if (action == WorkspaceGestureAction::undo) {
    if (!mgmt._puoAnnullare()) return false;
    pointerTrace(s_, "gesture.swipe_undo", {{"fingers", fingers}});
    mgmt._undoLast();
    return true;
  }
  if (action == WorkspaceGestureAction::redo) {
    if (!mgmt._puoRipristinare()) return false;
    pointerTrace(s_, "gesture.swipe_redo", {{"fingers", fingers}});
    mgmt._redoLast();
    return true;
  }
  pointerTrace(s_, "gesture.swipe_quick_edit", {{"fingers", fingers}});
  DesignScreenSelectionHud(s_)._showThreeFingerActionsMenu();
  return true;
}

}  // namespace orv::ui
