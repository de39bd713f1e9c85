#include "orv_canvas_ui/src/features/design/workspace/toolbar/ai_slot_rows.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

bool aiSlotHasRunningJob(const DesignScreenBridge& bridge) {
  const auto atWork = [](const auto& job) { return job.tile == AiBarStatoTessera::inCorso; };
  return std::ranges::any_of(bridge.projectRunningJobs, atWork) ||
         std::ranges::any_of(bridge.personalRunningJobs, atWork) ||
         std::ranges::any_of(bridge.stencilRunningJobs, atWork);
}

}  // namespace orv::ui
