#include "orv_canvas_ui/src/features/design/screen/stroke/needle_stroke_end.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"

namespace orv::ui {

std::vector<MachineStrokeAnalysis> debugBaselineOf(const std::vector<MachineDebugEntry>& entries) {
  std::vector<MachineStrokeAnalysis> out;
  out.reserve(entries.size());
  for (const MachineDebugEntry& entry : entries) out.push_back(entry.analysis);
  return out;
}

std::optional<MachineStrokeAnalysis> needleStrokeEnd(DesignScreenState& s, const DrawStroke& main,
                                                     const std::vector<MachineDot>& hits) {
  const CanvasStateAccessors a(s);
  const bool machineInk = a._useMachineInk();
  std::optional<MachineStrokeAnalysis> analysis;
  if (machineInk) {
    DesignScreenSimulation(s)._machineStrokeCommitted(main, hits);
    analysis = s._lastMachineAnalysis;
  } else if (a._activeMachineSamplerInk()) {
    // A pen needle's analysis is the coach's alone: the machine's info keeps its own stroke.
    analysis = analyzeStrokeWithDebugBaseline(main, debugBaselineOf(s._debugSamplesPen));
  } else {
    return std::nullopt;
  }
  DesignScreenStrokeTuningHud(s)._captureStrokeDebugEntryIfNeeded(machineInk);
  DesignScreenTechniqueHud(s)._techniqueOnStrokeEnd(analysis);
  return analysis;
}

}  // namespace orv::ui
