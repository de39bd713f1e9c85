#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_machine_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_alerts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/needle_stroke_end.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"

namespace orv::ui {
namespace {

// How long the information display stays after a scored stroke.
constexpr std::int64_t kInfoShownUs = 20'000'000;

}  // namespace

void DesignScreenSimulation::rebuild() {
  s_._overlayRepaintTick.setValue(s_._overlayRepaintTick.value() + 1);
}

void DesignScreenSimulation::resetLiveGesture() {
  s_._liveStroke.reset();
  s_._liveMachineDots.clear();
  s_._liveSamplerDots.clear();
  s_._lastPressure.reset();
  s_._smoothedWidth.reset();
  s_._tipSpeed.reset();
}

bool DesignScreenSimulation::_inEditorSimulationZone() const {
  return s_._workspaceSection() == WorkspaceMegaSection::editor;
}

void DesignScreenSimulation::_syncSimulationBridgeFields(DesignScreenBridge& bridge) {
  bridge.simulationMode = s_._machineSimulationOn;
  bridge.blowoutSimulation = s_._machineSettings && !s_._machineSettings->suppressBlowout;
  bridge.sessionRecording = s_._analysisSessionRecording;
  bridge.sessionStrokeCount = static_cast<int>(s_._sessionRecords.size());
  bridge.lastStrokeAnalysis = s_._lastMachineAnalysis;
  bridge.canOpenLastStrokeAnalysis = CanvasStateAccessors(s_)._showInfoButton() && s_._lastMachineAnalysis;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const SimulationSheets sheets = sheets_;
  const auto command = [state, alive, sheets](void (DesignScreenSimulation::*op)()) {
    return [state, alive, sheets, op] {
      if (!alive) return;
      DesignScreenSimulation simulation(*state, sheets);
      (simulation.*op)();
    };
  };
  bridge.toggleSimulationMode = command(&DesignScreenSimulation::_toggleSimulationMode);
  bridge.toggleBlowoutSimulation = command(&DesignScreenSimulation::_toggleBlowoutSimulation);
  bridge.toggleSessionRecording = command(&DesignScreenSimulation::_toggleSessionRecording);
  bridge.openLastStrokeAnalysis = command(&DesignScreenSimulation::_openLastStrokeAnalysisDetail);
}

void DesignScreenSimulation::_syncSimulationBridge() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return;
  const auto notifier = container->notifier(designScreenBridgeProvider);
  const std::shared_ptr<DesignScreenBridge> bridge = notifier->state();
  // Another live editor's bridge keeps its own commands.
  if (bridge->haPossessore() && !bridge->possedutoDa(s_._identity())) return;
  _syncSimulationBridgeFields(*bridge);
  notifier->setState(bridge);
  bridge->simulationRevision->setValue(bridge->simulationRevision->value() + 1);
}

void DesignScreenSimulation::switchOff() {
  s_._machineSimulationOn = false;
  // The tuning package reports the advanced simulation; it ends with the simulation.
  s_._advancedSimulation = false;
  resetLiveGesture();
  s_._blowoutAlertArmed = false;
  s_._blowoutStreak = 0;
  s_._topAlertText.reset();
  rebuild();
}

void DesignScreenSimulation::_toggleSimulationMode() {
  if (!_inEditorSimulationZone()) {
    if (ProviderContainer* container = s_._container()) {
      container->notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::editor);
    }
    DesignScreenBridgeZones(s_)._activateMotherZoneSheet(WorkspaceMegaSection::editor);
  }
  if (s_._machineSimulationOn) {
    switchOff();
    _syncSimulationBridge();
    return;
  }
  // Runs on by itself; everything after a wait checks the screen first.
  [](DesignScreenState& state, SimulationSheets sheets) -> QCoro::Task<void> {
    DesignScreenSimulation simulation(state, std::move(sheets));
    co_await simulation._enableSimulationModeInZone();
  }(s_, sheets_);
}

QCoro::Task<void> DesignScreenSimulation::_enableSimulationModeInZone() {
  DesignScreenState& state = s_;
  const SimulationSheets sheets = sheets_;
  const AliveToken alive = state._aliveToken();
  co_await DesignScreenSettingsBrushes(state)._initBrushRegistry();
  if (!alive) co_return;
  const TattooNeedlePreset preset = state._penNeedlePreset;
  co_await DesignBrushFactory::ensureMachineTipBrush(preset);
  if (!alive) co_return;
  co_await DesignBrushFactory::ensurePenTipBrush(preset);
  if (!alive) co_return;
  DesignScreenSimulation simulation(state, sheets);
  simulation.resetLiveGesture();
  CanvasStateAccessors a(state);
  state._machineSimulationOn = true;
  state._advancedSimulation = true;
  if (!state._machineSettings) state._machineSettings = std::make_shared<TattooMachineSettings>();
  TattooMachineSettings& machine = *state._machineSettings;
  machine.needle = preset;
  machine.needleDiameterMm = state._penNeedleDiameterMm;
  machine.color = a._toolState().penColor;
  // Blowout starts off.
  machine.suppressBlowout = true;
  a._brushId(QStringLiteral("pen.tip.") + presetName(preset));
  state._penSpeedOpacity = false;
  if (a._tool() == DrawTool::pan) a._tool(DrawTool::pen);
  simulation.rebuild();
  simulation._syncSimulationBridge();
}

void DesignScreenSimulation::_toggleBlowoutSimulation() {
  if (!CanvasStateAccessors(s_)._activeMachineSimulation() || !s_._machineSettings) return;
  TattooMachineSettings& machine = *s_._machineSettings;
  machine.suppressBlowout = !machine.suppressBlowout;
  if (machine.suppressBlowout) {
    DesignScreenAlerts(s_)._clearBlowoutAlert();
  } else {
    rebuild();
  }
  _syncSimulationBridge();
}

void DesignScreenSimulation::_onSimZoneSectionChange(WorkspaceMegaSection section) {
  if (section != WorkspaceMegaSection::editor && s_._machineSimulationOn) switchOff();
  _syncSimulationBridge();
}

void DesignScreenSimulation::_toggleSessionRecording() {
  if (!CanvasStateAccessors(s_)._activeMachineSimulation()) return;
  if (s_._analysisSessionRecording) {
    _stopAnalysisSession();
  } else {
    _startAnalysisSession();
  }
}

void DesignScreenSimulation::_startAnalysisSession() {
  s_._analysisSessionRecording = true;
  s_._analysisSessionStartUs = s_._timers().nowMicros();
  s_._sessionRecords.clear();
  rebuild();
  _syncSimulationBridge();
}

void DesignScreenSimulation::_stopAnalysisSession() {
  if (!s_._analysisSessionRecording) return;
  std::vector<MachineSessionRecord> records = s_._sessionRecords;
  const std::int64_t durationUs =
      s_._analysisSessionStartUs ? s_._timers().nowMicros() - *s_._analysisSessionStartUs : 0;
  s_._analysisSessionRecording = false;
  s_._analysisSessionStartUs.reset();
  rebuild();
  _syncSimulationBridge();
  if (records.empty()) return;
  MachineSessionSummary summary(std::move(records), durationUs);
  if (sheets_.sessionSummary) {
    sheets_.sessionSummary(summary);
  } else {
    DesignScreenMachineSheets(s_)._showSessionSummarySheet(summary);
  }
}

void DesignScreenSimulation::_machineStrokeCommitted(const DrawStroke& main,
                                                     const std::vector<MachineDot>& hits) {
  CanvasStateAccessors a(s_);
  const MachineStrokeAnalysis analysis =
      analyzeStrokeWithDebugBaseline(main, debugBaselineOf(s_._debugSamplesSim));
  s_._analysisTimer.cancel();
  s_._lastMachineAnalysis = analysis;
  a._showInfoButton(true);
  std::vector<bool> flags;
  flags.reserve(hits.size());
  for (const MachineDot& dot : hits) flags.push_back(dot.b);
  s_._lastBlowoutRatio = blowoutRatioFromDots(flags);
  // The record carries this stroke's own blowout ratio.
  if (s_._analysisSessionRecording) s_._sessionRecords.push_back({analysis, s_._lastBlowoutRatio});
  _syncSimulationBridge();
  DesignScreenState* state = &s_;
  const SimulationSheets sheets = sheets_;
  s_._analysisTimer = s_._timers().oneShot(kInfoShownUs, [state, sheets, alive = s_._aliveToken()] {
    if (!alive || !state->_mounted()) return;
    CanvasStateAccessors(*state)._showInfoButton(false);
    DesignScreenSimulation(*state, sheets)._syncSimulationBridge();
  });
  DesignScreenAlerts(s_)._feedBlowoutAlarmFromStrokeRatio(s_._lastBlowoutRatio);
}

void DesignScreenSimulation::_openLastStrokeAnalysisDetail() {
  if (!s_._lastMachineAnalysis) return;
  _showMachineInfoSheet(*s_._lastMachineAnalysis, s_._lastBlowoutRatio);
}

void DesignScreenSimulation::_showMachineInfoSheet(const MachineStrokeAnalysis& analysis,
                                                   double blowoutRatio) {
  if (sheets_.machineAnalysis) {
    sheets_.machineAnalysis(analysis, blowoutRatio);
  } else {
    DesignScreenMachineSheets(s_)._showMachineAnalysisSheet(analysis, blowoutRatio);
  }
}

}  // namespace orv::ui
