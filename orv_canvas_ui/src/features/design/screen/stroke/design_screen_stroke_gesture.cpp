#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke_gesture.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_commit.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_forma_vincoli.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"
#include "orv_design_core/src/forma_rapida/quick_shape_stroke.h"
#include "orv_design_core/src/forma_rapida/riconosci.h"
#include "orv_design_core/src/model/machine_stroke_compact.h"

namespace orv::ui {
namespace {

// The view scale when the pointer cluster began, else the current one.
double clusterViewScale(DesignScreenState& s) {
  if (!s._clusterStartView) return s._viewport().scale();
  const ViewMatrix& m = *s._clusterStartView;
  return std::max(std::hypot(m[0], m[1]), std::hypot(m[4], m[5]));
}

}  // namespace

int DesignScreenStrokeGesture::quickShapeHoldMsLetto(std::optional<int> stored) {
  if (!stored || *stored == 600) return 1500;
  return std::clamp(*stored, 250, 5000);
}

void DesignScreenStrokeGesture::_quickShapeTrattoNuovo(QPointF point) {
  if (!CanvasStateAccessors(s_)._quickShapeEnabled() || !s_._liveStroke) return;
  _resetQuickShapeHoldProgress();
  _quickShapePennaIn(point);
}

void DesignScreenStrokeGesture::_quickShapePennaIn(QPointF point) {
  if (!CanvasStateAccessors(s_)._quickShapeEnabled() || !s_._liveStroke || s_._quickShapeTrial) return;
  s_._quickShapeLastPen = point;
  s_._quickShapePoints.push_back(point);
  s_._quickShapeHold.muovi(s_._timers().nowMicros(), point, static_cast<int>(s_._quickShapePoints.size()),
                           clusterViewScale(s_));
  if ((s_._quickShapeArmed || s_._quickShapeHeld) && !s_._quickShapeHold.held) {
    s_._quickShapeArmed = false;
    s_._quickShapeAnchor.reset();
    s_._quickShapeHeld.reset();
    if (s_._mounted()) bumpOverlay(s_);
  }
  _ensureQuickShapeHoldTimerRunning();
}

void DesignScreenStrokeGesture::_resetQuickShapeHoldProgress() {
  s_._quickShapeHold.reset();
  s_._quickShapeLastPen.reset();
  s_._quickShapeAnchor.reset();
  s_._quickShapeHeld.reset();
  s_._quickShapeArmed = false;
  s_._quickShapePoints.clear();
}

void DesignScreenStrokeGesture::_stopQuickShapeHoldTimer() {
  s_._quickShapeHoldTimer.cancel();
}

void DesignScreenStrokeGesture::_ensureQuickShapeHoldTimerRunning() {
  if (!s_._quickShapeHoldTimer.isActive()) _startQuickShapeHoldTimer();
}

void DesignScreenStrokeGesture::_startQuickShapeHoldTimer() {
  _stopQuickShapeHoldTimer();
  if (!CanvasStateAccessors(s_)._quickShapeEnabled() || !s_._drawingPointerId || !s_._liveStroke) return;
  s_._quickShapeHold.holdMs = std::clamp(s_._quickShapeHoldMs, 250, 5000);
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  s_._quickShapeHoldTimer = s_._timers().periodic(kHoldPollMicros, [state, alive] {
    if (alive.isAlive()) DesignScreenStrokeGesture(*state).onHoldTick();
  });
}

void DesignScreenStrokeGesture::onHoldTick() {
  if (!s_._mounted() || !s_._drawingPointerId || !s_._liveStroke) {
    _stopQuickShapeHoldTimer();
    return;
  }
  if (!s_._quickShapeLastPen) return;
  if (!s_._quickShapeHold.tick(s_._timers().nowMicros()) || s_._quickShapeArmed) return;
  s_._quickShapeArmed = true;
  s_._quickShapeAnchor = s_._quickShapeLastPen;
  s_._quickShapeHeld = _quickShapeRiconosci(*s_._liveStroke);
  bumpOverlay(s_);
}

std::vector<QPointF> DesignScreenStrokeGesture::_quickShapePuntiVeri(
    const std::vector<QPointF>& fallback) const {
  const std::vector<QPointF>& recorded = s_._quickShapePoints;
  if (recorded.size() <= 1) return fallback;
  const int k = s_._quickShapeHold.pointsBeforePause;
  if (k > 1 && k < static_cast<int>(recorded.size())) return {recorded.begin(), recorded.begin() + k};
  return recorded;
}

std::optional<QuickShapeGeometry> DesignScreenStrokeGesture::_quickShapeRiconosci(
    const DrawStroke& stroke) const {
  std::vector<QPointF> positions;
  positions.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points) positions.push_back(p.position());
  const std::vector<QPointF> points = _quickShapePuntiVeri(positions);
  if (points.size() < 2) return std::nullopt;
  const QuickShapeGeometry g =
      riconosciFormaRapida(points, 8.0 / s_._quickShapeHold.viewScale, s_._quickShapeStrength / 100.0,
                           CanvasStateAccessors(s_)._penWidth());
  return DesignScreenFormaVincoli(s_)._quickShapeConVincoli(g);
}

bool DesignScreenStrokeGesture::_formaInProvaQui() const {
  const DrawTool tool = CanvasStateAccessors(s_)._tool();
  return tool == DrawTool::pen || tool == DrawTool::eraser;
}

void DesignScreenStrokeGesture::_quickShapeScegli(int index) {
  if (index < 0 || index >= static_cast<int>(s_._quickShapeChoices.size()) || !s_._quickShapeTrial) return;
  s_._quickShapeTrial = s_._quickShapeChoices[static_cast<size_t>(index)].copyWith({});
  bumpOverlay(s_);
}

void DesignScreenStrokeGesture::_annullaFormaInProva() {
  s_._quickShapePoints.clear();
  s_._quickShapeDrawnStroke.reset();
  s_._quickShapeMatch.reset();
  s_._quickShapeArmed = false;
  s_._quickShapeTrial.reset();
  bumpOverlay(s_);
}

void DesignScreenStrokeGesture::clearTrial() {
  s_._quickShapeTrial.reset();
  s_._quickShapeChoices.clear();
  s_._quickShapeHandStroke.reset();
  s_._quickShapePoints.clear();
  s_._quickShapeArmed = false;
}

DrawStrokePtr DesignScreenStrokeGesture::strokeToCommit(const DrawStrokePtr& aMano,
                                                        const DrawStrokePtr& shapeStroke) const {
  if (aMano) {
    const bool machine = aMano->brushId && aMano->brushId->startsWith(QLatin1String("machine."));
    return machine ? MachineStrokeCompact::compactStroke(aMano) : aMano;
  }
  const CanvasStateAccessors a(s_);
  if (a._useMachineInk()) {
    return MachineStrokeCompact::compactStroke(
        quickShapeMachineStroke(*a._activeSamplerSettings(), *s_._quickShapeTrial, s_._timers().nowMicros()));
  }
  if (shapeStroke) return shapeStroke;
  return quickShapeStroke(DesignScreenSettingsBrushes(s_)._penStrokeBrushId(), s_._pressureOn,
                          a._toolState().penInk(), *s_._quickShapeTrial, s_._penWetMix);
}

void DesignScreenStrokeGesture::_commitQuickShapeToLayer(const DrawStrokePtr& aMano) {
  if (!s_._quickShapeTrial) return;
  const DrawStrokePtr drawn = std::exchange(s_._quickShapeDrawnStroke, nullptr);
  const std::optional<TrattoDellaForma> match = std::exchange(s_._quickShapeMatch, std::nullopt);
  DrawStrokePtr shapeStroke;
  if (drawn && match) {
    shapeStroke = drawn->copyWith({.points = match->punti(*s_._quickShapeTrial, s_._quickShapeFluidity)});
  }
  CanvasPointerStrokeCommit commit(s_);
  if (shapeStroke && shapeStroke->isEraser) {
    clearTrial();
    if (!shapeStroke->points.empty()) {
      _finalizeEraserImageErase(shapeStroke);
      commit._commitPenStrokeFromGesture(shapeStroke, true);
    }
    return;
  }
  const DrawStrokePtr stroke = strokeToCommit(aMano, shapeStroke);
  if (!stroke || stroke->points.empty()) return;
  // Shapes land where pen strokes may: never on reference, photo or body layers.
  const bool createdLayer = DesignScreenLayersTyped(s_)._ensureActiveDraftForDrawing(false);
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!layer) return;
  const std::optional<ZonaScelta> zone = s_._zonaDellaSelezione.value();
  std::vector<DrawStrokePtr> committed;
  for (const DrawStrokePtr& variant : DesignScreenStroke(s_)._strokeCommitVariants(stroke)) {
    DrawStrokePtr copy = DesignScreenStroke::_cloneStroke(*variant);
    if (layer->alphaLock) copy->dentroLaLinea = true;
    if (zone) copy->zona = zone;
    layer->strokes.push_back(copy);
    committed.push_back(std::move(copy));
  }
  clearTrial();
  s_._doc().markContentChanged();
  // The engine drops the held stroke's live ink, so it must draw the shape from the layer.
  DesignScreenRaster(s_)._invalidateLayerCache(layer->id, true);
  commit._recordStrokeAdd(layer, committed, createdLayer);
  bumpOverlay(s_);
}

bool DesignScreenStrokeGesture::_inkingTool() const {
  return _toolUsesPenInk() || s_._toolSession().value().tool == DrawTool::eraser ||
         CanvasStateAccessors(s_)._activeMachineSamplerInk();
}

}  // namespace orv::ui
