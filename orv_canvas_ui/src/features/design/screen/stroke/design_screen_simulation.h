#pragma once

// Machine simulation mode on the editor: switching it on and off (on only in the editor
// section), the blowout switch, practice sessions with their summary sheet, the last
// stroke's analysis sheet, and their publication on the bridge for the workspace.

#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"

namespace orv::ui {

// Where the simulation's canvas sheets are shown; headless use shows none.
struct SimulationSheets {
  std::function<void(const MachineSessionSummary& summary)> sessionSummary;
  std::function<void(const MachineStrokeAnalysis& analysis, double blowoutRatio)> machineAnalysis;
};

class DesignScreenSimulation {
 public:
  explicit DesignScreenSimulation(DesignScreenState& state, SimulationSheets sheets = {})
      : s_(state), sheets_(std::move(sheets)) {}

  void _syncSimulationBridgeFields(DesignScreenBridge& bridge);
  // Writes the fields, hands the bridge on and raises its simulation revision by one.
  void _syncSimulationBridge();
  void _toggleSimulationMode();
  // Gets the brushes ready, then switches on; abandoned when the screen goes meanwhile.
  QCoro::Task<void> _enableSimulationModeInZone();
  void _toggleBlowoutSimulation();
  void _toggleSessionRecording();
  void _openLastStrokeAnalysisDetail();
  bool _inEditorSimulationZone() const;
  void _onSimZoneSectionChange(WorkspaceMegaSection section);

  // Practice sessions.
  void _startAnalysisSession();
  void _stopAnalysisSession();
  void _showMachineInfoSheet(const MachineStrokeAnalysis& analysis, double blowoutRatio);

  // After a machine-ink stroke is committed, on either drawing path: its analysis becomes
  // the last one with the information display shown for 20 s, a recording session keeps
  // it, the ratio of blowout among `hits` feeds the alarm, and the bridge hears of it.
  void _machineStrokeCommitted(const DrawStroke& main, const std::vector<MachineDot>& hits);

 private:
  void rebuild();
  void switchOff();
  void resetLiveGesture();
  DesignScreenState& s_;
  SimulationSheets sheets_;
};

}  // namespace orv::ui
