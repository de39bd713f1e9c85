#pragma once

// The application's frame scheduler as a provider, so state owners find it and tests
// override it with a ManualFrameScheduler.

#include "platform/src/frame_scheduler.h"
#include "platform/src/provider_container.h"

namespace orv {

// Never null; the default is one process-wide QtFrameScheduler.
extern const Provider<FrameScheduler*> frameSchedulerProvider;

}  // namespace orv
