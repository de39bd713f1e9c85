#include "orv_canvas_ui/src/features/design/state/eraser_live_flush.h"

namespace orv::ui {

void EraserLiveFlush::schedule() {
  const std::int64_t now = timers_.nowMicros();
  const std::int64_t elapsed = lastMicros_ ? now - *lastMicros_ : kPauseMicros;
  if (elapsed < kPauseMicros) {
    if (!timer_.isActive()) timer_ = timers_.oneShot(kPauseMicros - elapsed, [this] { run(); });
    return;
  }
  timer_.cancel();
  run();
}

void EraserLiveFlush::run() {
  lastMicros_ = timers_.nowMicros();
  if (flush_) flush_();
}

void EraserLiveFlush::cancel() {
  timer_.cancel();
  lastMicros_.reset();
}

}  // namespace orv::ui
