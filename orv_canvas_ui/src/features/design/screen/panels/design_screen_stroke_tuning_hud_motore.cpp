#include <QLineF>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_alerts.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/canvas_pointer_stroke_teardown.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"

// What the tuning HUD changes on the engine: the poll of its figures while the HUD is on,
// and the brush the engine draws with after each change of the live tuning.

namespace orv::ui {
namespace {

constexpr std::int64_t kHudPollMicros = 450'000;
// Deposits closer in time than this give no speed.
constexpr std::int64_t kSpeedGapMicros = 500;

// Asks the engine for its figures, only while it has a canvas; the answer is not kept and
// a failure changes nothing.
void askEngineFigures(const metal::MetalCanvasControllerPtr& engine) {
  if (!engine || !engine->handle()) return;
  try {
    (void)engine->getGpuDebugInfo();
  } catch (const std::exception&) {
    // Polled twice a second and never read back: a line per failure would only be noise.
  }
}

}  // namespace

void DesignScreenStrokeTuningHud::_strokeTuningHudSetEnabled(bool on) {
  CanvasStateAccessors(s_)._strokeTuningHudEnabled(on);
  s_._strokeTuningHudPoll.cancel();
  if (!on) {
    s_._techniqueLegacyHud = false;
    bumpOverlay(s_);
    return;
  }
  askEngineFigures(s_._metalCanvas);
  DesignScreenState* state = &s_;
  s_._strokeTuningHudPoll = s_._timers().periodic(kHudPollMicros, [state, alive = s_._aliveToken()] {
    if (alive.isAlive()) askEngineFigures(state->_metalCanvas);
  });
  // The lessons waiting to go are sent without a word to the artist.
  DesignScreenTechniqueHud(s_)._sendTechniqueLessons(true);
  bumpOverlay(s_);
}

void DesignScreenStrokeTuningHud::_hudPatchLiveTuning(
    const std::function<void(NeedleStrokeLiveTuning&)>& patch, bool touchGpuStampRadius) {
  if (patch) patch(s_._needleLiveTuning);
  bumpOverlay(s_);
  _applyLiveStampBrushTuning(CanvasStateAccessors(s_)._strokeTuningHudTab());
  if (!CanvasStateAccessors(s_)._metalCanvasInputActive()) return;
  DesignScreenMetalPointer engine(s_);
  engine._syncMetalBrushConfig();
  if (touchGpuStampRadius) engine._pushMetalLiveRadius();
}

void DesignScreenStrokeTuningHud::_applyLiveStampBrushTuning(StrokeTuningHudTab tab) {
  BrushRegistry& registry = BrushRegistry::instance();
  if (registry.size() == 0) return;
  const bool simulation = tab == StrokeTuningHudTab::simulation && s_._machineSettings;
  const QString id =
      simulation ? machineBrushId(s_._machineSettings->needle) : penBrushId(s_._penNeedlePreset);
  const StampBrushPtr brush = registry.byId(id);
  if (!brush || !brush->tipImage) return;
  const double jitter = s_._needleLiveTuning.stampAngleJitter;
  auto tuned = std::make_shared<StampBrush>(*brush);
  tuned->angleJitter = (std::isfinite(jitter) ? std::clamp(jitter, 0.0, 1.0) : 0.0) * std::numbers::pi;
  registry.registerBrush(std::move(tuned));
}

void DesignScreenStrokeTuningHud::_hudApplySettingsChanged() {
  s_._resolvedLiveTunings.clear();
  if (CanvasStateAccessors(s_)._metalCanvasInputActive())
    DesignScreenMetalPointer(s_)._syncMetalBrushConfig();
  if (CanvasStateAccessors(s_)._strokeTuningHudEnabled()) bumpOverlay(s_);
}

void DesignScreenStrokeTuningHud::_hudPatchSimSettings(
    const std::function<void(TattooMachineSettings&)>& patch) {
  if (!s_._machineSettings) s_._machineSettings = std::make_shared<TattooMachineSettings>();
  if (patch) patch(*s_._machineSettings);
  s_._penNeedleDiameterMm = s_._machineSettings->needleDiameterMm;
  bumpOverlay(s_);
  _hudApplySettingsChanged();
}

QCoro::Task<void> DesignScreenStrokeTuningHud::_hudApplyNeedle(TattooNeedlePreset preset) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const StrokeTuningHudTab tab = CanvasStateAccessors(state)._strokeTuningHudTab();
  const bool simulation = tab == StrokeTuningHudTab::simulation;
  state._penNeedlePreset = preset;
  CanvasStateAccessors(state)._brushId(penBrushId(preset));
  if (simulation) {
    if (!state._machineSettings) state._machineSettings = std::make_shared<TattooMachineSettings>();
    state._machineSettings->needle = preset;
  }
  bumpOverlay(state);
  // A tip the factory cannot make is its own business: the needle is switched all the same.
  co_await DesignBrushFactory::ensurePenTipBrush(preset);
  if (!alive.isAlive()) co_return;
  if (simulation) {
    co_await DesignBrushFactory::ensureMachineTipBrush(preset);
    if (!alive.isAlive()) co_return;
  }
  DesignScreenStrokeTuningHud hud(state);
  hud._applyLiveStampBrushTuning(tab);
  hud._hudApplySettingsChanged();
}

QCoro::Task<void> DesignScreenStrokeTuningHud::_hudSetMachineAdvancedSimulation(
    bool on, std::function<void(const QString&)> notice) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  if (on) {
    co_await DesignScreenSimulation(state)._enableSimulationModeInZone();
    if (!alive.isAlive()) co_return;
    if (state._machineSimulationOn && notice)
      notice(S::current()->t(QStringLiteral("design.machine_sim_on")));
  } else {
    state._advancedSimulation = false;
    state._machineSimulationOn = false;
    CanvasPointerStrokeTeardown(state)._resetLiveDrawingGesture();
    state._quickShapeHeld.reset();
    state._quickShapePoints.clear();
    DesignScreenAlerts(state)._clearBlowoutAlert();
    DesignScreenSimulation(state)._syncSimulationBridge();
  }
  DesignScreenStrokeTuningHud(state)._hudApplySettingsChanged();
}

void DesignScreenStrokeTuningHud::_hudUpdateLiveInput(QPointF deposit, double pressure, double tilt) {
  if (!CanvasStateAccessors(s_)._strokeTuningHudEnabled()) return;
  const std::int64_t now = s_._timers().nowMicros();
  if (s_._hudLastPosition && s_._hudLastTimeUs && now - *s_._hudLastTimeUs > kSpeedGapMicros) {
    const double seconds = static_cast<double>(now - *s_._hudLastTimeUs) / 1e6;
    s_._hudSpeed = QLineF(*s_._hudLastPosition, deposit).length() / seconds;
  }
  s_._hudPressure = pressure;
  s_._hudTilt = tilt;
  s_._hudLastPosition = deposit;
  s_._hudLastTimeUs = now;
  DesignScreenTechniqueHud(s_)._techniqueSample();
}

}  // namespace orv::ui
