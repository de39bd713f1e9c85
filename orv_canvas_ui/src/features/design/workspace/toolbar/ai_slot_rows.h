#pragma once

// The jobs of the left bar's AI slot: only jobs still at work turn its ring; a failed or
// lost job says so in its row, a paused one keeps its progress.

#include <QString>

#include "orv_canvas_ui/src/features/design/workspace/ai_job_bridge_item.h"

namespace orv::ui {

struct DesignScreenBridge;

bool aiSlotHasRunningJob(const DesignScreenBridge& bridge);
QString aiSlotRowText(const QString& label, int progress, AiBarStatoTessera tile);

}  // namespace orv::ui
