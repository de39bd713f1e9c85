#pragma once

// The machine sheets as the editor shows them: a stroke's analysis and a session's summary
// as bottom sheets over the editor. Without a screen nothing is shown.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"

namespace orv::ui {

class DesignScreenMachineSheets {
 public:
  explicit DesignScreenMachineSheets(DesignScreenState& state) : s_(state) {}

  void _showMachineAnalysisSheet(const MachineStrokeAnalysis& analysis, double blowoutRatio);
  void _showSessionSummarySheet(const MachineSessionSummary& summary);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
