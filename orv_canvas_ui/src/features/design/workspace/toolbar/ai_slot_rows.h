#pragma once

// The left bar's AI slot: only jobs still at work turn its ring.

#include <QString>

#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"

namespace orv::ui {

struct DesignScreenBridge;

bool aiSlotHasRunningJob(const DesignScreenBridge& bridge);

}  // namespace orv::ui
