#pragma once

#include <functional>

#include "platform/src/frame_scheduler.h"

namespace orv::ui {

// Runs the callback once after the next frame, asking for a frame so it runs even when
// nothing else would draw.
inline void dopoIlProssimoFotogramma(FrameScheduler& scheduler, std::function<void()> callback) {
  scheduler.addPostFrameCallback(std::move(callback));
  scheduler.scheduleFrame();
}

}  // namespace orv::ui
