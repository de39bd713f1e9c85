#pragma once

// What follows the commit of a needle stroke on either drawing path: its analysis against
// the debug entries of its ink, the machine's practice feedback, the tuning HUD's debug
// capture and the technique coach's stroke end.

#include <optional>
#include <vector>

#include "orv_design_core/src/model/machine_stroke_analysis.h"

namespace orv {
struct MachineDot;
}

namespace orv::ui {

class DesignScreenState;

// The analyses of recorded debug entries, the baseline a needle stroke's analysis reads.
std::vector<MachineStrokeAnalysis> debugBaselineOf(const std::vector<MachineDebugEntry>& entries);

// `hits` are the needle hits of the stroke's last sampling step. Answers the stroke's
// analysis; none, with nothing done, for a stroke of neither needle ink.
std::optional<MachineStrokeAnalysis> needleStrokeEnd(DesignScreenState& s, const DrawStroke& main,
                                                     const std::vector<MachineDot>& hits);

}  // namespace orv::ui
