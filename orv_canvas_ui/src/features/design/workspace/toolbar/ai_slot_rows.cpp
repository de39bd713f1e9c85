#include "orv_canvas_ui/src/features/design/workspace/toolbar/ai_slot_rows.h"

#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

bool aiSlotHasRunningJob(const DesignScreenBridge& bridge) {
  const auto atWork = [](const auto& job) { return job.tile == AiBarStatoTessera::inCorso; };
  return std::ranges::any_of(bridge.projectRunningJobs, atWork) ||
         std::ranges::any_of(bridge.personalRunningJobs, atWork) ||
         std::ranges::any_of(bridge.stencilRunningJobs, atWork);
}

QString aiSlotRowText(const QString& label, int progress, AiBarStatoTessera tile) {
  if (tile == AiBarStatoTessera::fallito)
    return QStringLiteral("%1 · %2").arg(label, S::current()->t(QStringLiteral("workspace.ai_job_failed")));
  return QStringLiteral("%1 · %2%").arg(label).arg(progress);
}

}  // namespace orv::ui
