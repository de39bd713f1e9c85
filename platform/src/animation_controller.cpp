#include "platform/src/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace orv {

AnimationController::AnimationController(TimerService& timers, std::int64_t durationMicros)
    : timers_(timers), durationMicros_(std::max<std::int64_t>(0, durationMicros)) {}

void AnimationController::forward() {
  start(Mode::forward);
}

void AnimationController::repeat(bool reverse) {
  start(reverse ? Mode::repeatReverse : Mode::repeat);
}

void AnimationController::stop() {
  ticker_.cancel();
}

void AnimationController::reset() {
  stop();
  if (value_ == 0.0) return;
  value_ = 0.0;
  notifyListeners();
}

void AnimationController::dispose() {
  stop();
  ChangeNotifier::dispose();
}

void AnimationController::start(Mode mode) {
  if (isDisposed()) return;
  stop();
  mode_ = mode;
  if (durationMicros_ == 0) {
    // Nothing to run through: a pass ends where it starts.
    if (mode == Mode::forward && value_ != 1.0) {
      value_ = 1.0;
      notifyListeners();
    }
    return;
  }
  if (mode == Mode::forward && value_ >= 1.0) return;
  originMicros_ = timers_.nowMicros() - static_cast<std::int64_t>(std::llround(value_ * durationMicros_));
  ticker_ = timers_.periodic(kTickMicros, [this] { tick(); });
}

void AnimationController::tick() {
  const double d = static_cast<double>(durationMicros_);
  const double t = static_cast<double>(timers_.nowMicros() - originMicros_);
  double next = 0.0;
  switch (mode_) {
    case Mode::forward:
      next = std::min(1.0, t / d);
      if (next >= 1.0) stop();
      break;
    case Mode::repeat:
      next = std::fmod(t, d) / d;
      break;
    case Mode::repeatReverse: {
      const double p = std::fmod(t, 2 * d);
      next = p <= d ? p / d : 2.0 - p / d;
      break;
    }
  }
  value_ = next;
  notifyListeners();
}

}  // namespace orv
