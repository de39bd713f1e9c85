#include "platform/src/frame_scheduler_provider.h"

namespace orv {

const Provider<FrameScheduler*> frameSchedulerProvider([](ProviderRef&) -> FrameScheduler* {
  static QtFrameScheduler scheduler;
  return &scheduler;
});

}  // namespace orv
