#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_coda_correzione.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_gesture_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_document.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/screen_plane_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"

namespace orv::ui {
namespace {

constexpr double kFirstAlarmMs = 40.0;
constexpr double kNextAlarmMs = 8.0;

}  // namespace

double DesignScreenCodaCorrezione::_scalaDelGesto() const {
  const double s = s_._clusterViewScale;
  return (std::isfinite(s) && s > 0.001) ? s : 1.0;
}

bool DesignScreenCodaCorrezione::_aghiCorretti() const {
  const CanvasStateAccessors a(s_);
  const bool machineInk = a._useMachineInk();
  return (a._penUsesMachineSampler() && !machineInk) || (machineInk && s_._machineLineCorrection > 0);
}

void DesignScreenCodaCorrezione::_aspettaLaPennaFerma(const PointerEvent& event) {
  s_._penRestTimer.cancel();
  if (s_._lineCorrection.indietro() * _scalaDelGesto() >= 0.5) {
    s_._penRestEvent = event;
    _armaLaSveglia(event.pointer, kFirstAlarmMs);
  }
}

void DesignScreenCodaCorrezione::_armaLaSveglia(int pointer, double delayMs) {
  TimerService& timers = s_._timers();
  s_._penRestStopwatch = timers.nowMicros();
  DesignScreenState& s = s_;
  s_._penRestTimer =
      timers.oneShot(static_cast<std::int64_t>(std::llround(delayMs * 1000.0)),
                     [&s, alive = s_._aliveToken(), pointer, delayMs] {
                       if (alive) DesignScreenCodaCorrezione(s)._puntaArrivaAPennaFerma(pointer, delayMs);
                     });
}

void DesignScreenCodaCorrezione::_puntaArrivaAPennaFerma(int pointer, double delayMs) {
  s_._penRestTimer = TimerHandle();
  if (!s_._mounted() || !s_._penRestEvent || s_._penRestEvent->pointer != pointer) return;
  if (!s_._liveStroke || s_._drawingPointerId != pointer) return;
  if (s_._twoFingerPanEnabled && s_._twoFingerNavActive && !s_._penPointerIds.contains(pointer)) return;
  const double elapsedMs = static_cast<double>(s_._timers().nowMicros() - s_._penRestStopwatch) / 1000.0;
  const double step = std::max(delayMs, elapsedMs);
  s_._penRestAdvancedMs += step;
  DesignScreenStroke stroke(s_);
  s_._lineCorrection.avanza(s_._lineCorrection.penna, step, stroke._modoDelTratto(),
                            stroke._correzioneDelTratto(), _scalaDelGesto());
  const PointerEvent event = *s_._penRestEvent;
  // The tip caught up while the pen rests is ink like any other: it keeps to the guide.
  _posaLaPunta(event, DesignScreenProspettiva(s_)._agganciaAllaProspettiva(stroke._stabilizedInkDeposit()));
  stroke._mostraIlFilo();
  if (s_._lineCorrection.indietro() * _scalaDelGesto() >= 0.05) _armaLaSveglia(pointer, kNextAlarmMs);
}

void DesignScreenCodaCorrezione::_posaLaPunta(const PointerEvent& event, QPointF tip) {
  if (!s_._liveStroke) return;
  const CanvasStateAccessors a(s_);
  const bool gpu = a._metalCanvasInputActive();
  if (a._activeMachineSamplerInk() || a._useMachineInk()) {
    _campionaGliAghi(event, tip, gpu);
  } else {
    const double minimum =
        gpu ? s_._penMinDistancePx : zoomAwareMinDistance(s_._penMinDistancePx, s_._clusterViewScale);
    const std::vector<StrokePoint>& points = s_._liveStroke->points;
    if (!points.empty() && distance(points.back().position(), tip) >= minimum) {
      DesignScreenLayersMgmt mgmt(s_);
      CanvasPointerGestureHelpers(s_)._appendInterpolatedPenPoints(
          points.back(), tip, stylusAzimuthFromPointer(event), mgmt._pointerPressure(event),
          mgmt._pointerTilt01(event));
    }
    if (gpu) DesignScreenMetalPointer(s_)._metalEnqueuePointer(event, {.depositScene = tip});
  }
  if (gpu) {
    DesignScreenMetalDocument(s_)._dopoLaMossaFuoriDalFoglio();
  } else {
    // Only the live stroke grew, as on a move: the canvas paints again where its ink changed.
    bump(s_._liveInkTick);
  }
}

std::vector<QPointF> DesignScreenCodaCorrezione::_codaDellaCorrezione(const PointerEvent& up) {
  s_._penRestTimer.cancel();
  s_._lineCorrectionPreview.setValue(std::nullopt);
  const double step = std::max(zoomAwareMinDistance(s_._penMinDistancePx, s_._clusterViewScale), 0.5);
  DesignScreenStroke stroke(s_);
  const std::vector<QPointF> points =
      s_._lineCorrection.arriva(stroke._stylusSceneFromPointer(up), stroke._completaDelTratto(),
                                stroke._modoDelTratto(), stroke._correzioneDelTratto(), step);
  DesignScreenProspettiva prospettiva(s_);
  std::vector<QPointF> out;
  out.reserve(points.size());
  for (QPointF p : points) {
    out.push_back(prospettiva._agganciaAllaProspettiva(DesignScreenStroke::_inkDepositFromStylusScene(p)));
  }
  return out;
}

void DesignScreenCodaCorrezione::_catchUpPenTipAtRelease(const PointerEvent& up) {
  if (!s_._liveStroke || s_._liveStroke->points.empty()) return;
  const double minimum = std::max(s_._penMinDistancePx, 0.5);
  CanvasPointerGestureHelpers helpers(s_);
  for (QPointF p : _codaDellaCorrezione(up)) {
    const StrokePoint last = s_._liveStroke->points.back();
    if (distance(last.position(), p) < minimum) continue;
    helpers._appendInterpolatedPenPoints(last, p, last.azimuth(), last.pressure(), last.tilt());
  }
}

void DesignScreenCodaCorrezione::_metalCodaDellaPenna(const PointerEvent& up) {
  if (!s_._liveStroke || s_._liveStroke->points.empty()) return;
  const std::vector<QPointF> tail = _codaDellaCorrezione(up);
  if (tail.size() < 2) return;
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(up, PointerPhase::up);
  const double tilt = mgmt._pointerTilt01(up);
  const double azimuth = stylusAzimuthFromPointer(up);
  CanvasPointerGestureHelpers helpers(s_);
  DesignScreenMetalPointer metal(s_);
  for (size_t i = 0; i + 1 < tail.size(); ++i) {
    if (distance(s_._liveStroke->points.back().position(), tail[i]) >= s_._penMinDistancePx)
      helpers._appendInterpolatedPenPoints(s_._liveStroke->points.back(), tail[i], azimuth, pressure, tilt);
    metal._metalEnqueuePointer(up, {.depositScene = tail[i]});
  }
}

void DesignScreenCodaCorrezione::_codaDegliAghi(const PointerEvent& up, bool gpu) {
  if (!s_._liveStroke || !_aghiCorretti()) return;
  const QPointF release = DesignScreenStroke(s_)._stylusSceneFromPointer(up);
  if (distance(release, CanvasStateAccessors(s_)._penSmoothTip()) < std::max(s_._penMinDistancePx, 0.5))
    return;
  for (QPointF p : _codaDellaCorrezione(up)) _campionaGliAghi(up, p, gpu);
}

void DesignScreenCodaCorrezione::_campionaGliAghi(const PointerEvent& event, QPointF ink, bool gpu) {
  if (!s_._liveStroke) return;
  const std::int64_t time =
      s_._lastStabilizerTime.value_or(CanvasPointerStrokeTeardown::_pointerClock(event));
  DesignScreenLayersMgmt mgmt(s_);
  const double pressure = mgmt._pointerPressure(event);
  const double tilt = mgmt._pointerTilt01(event);
  const double azimuth = stylusAzimuthFromPointer(event);
  const TattooMachineSettingsPtr settings = CanvasStateAccessors(s_)._activeSamplerSettings();
  if (gpu) {
    DesignScreenMetalPointer metal(s_);
    metal._metalEnqueueMachineSampler(time, ink, settings, pressure, azimuth, tilt, true);
    metal._metalAppendDocumentBundlesFromScratch(event);
    return;
  }
  s_._machineSampler.sampleBundlesToDrawStroke(
      *s_._liveStroke, ink, time, s_._liveMachineDots, *settings, pressure, true,
      DesignScreenStrokeTuningHud(s_)._activeLiveTuning(), azimuth, tilt);
}

}  // namespace orv::ui
