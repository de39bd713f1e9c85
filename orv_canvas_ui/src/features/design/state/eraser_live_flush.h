#pragma once

// Paces the live flushes of an eraser gesture: at most one every 36 ms, a request that
// comes too early runs when the pause is over, and several early ones make one flush.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/src/base/timer_service.h"

namespace orv::ui {

class EraserLiveFlush {
 public:
  static constexpr std::int64_t kPauseMicros = 36'000;

  EraserLiveFlush(TimerService& timers, std::function<void()> flush)
      : timers_(timers), flush_(std::move(flush)) {}

  void schedule();
  // Drops a waiting flush and forgets the last one (the next request runs at once).
  void cancel();
  bool waiting() const { return timer_.isActive(); }

 private:
  void run();

  TimerService& timers_;
  std::function<void()> flush_;
  TimerHandle timer_{};
  std::optional<std::int64_t> lastMicros_{};
};

}  // namespace orv::ui
