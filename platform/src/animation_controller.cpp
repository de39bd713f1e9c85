#include "platform/src/animation_controller.h"

#include <algorithm>
#include <cmath>

namespace orv {

AnimationController::AnimationController(TimerService& timers, std::int64_t durationMicros)
    : timers_(timers), durationMicros_(std::max<std::int64_t>(0, durationMicros)) {}

void AnimationController::forward() {
  start(Mode::forward);
}

void AnimationController::reverse() {
  start(Mode::reverse);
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

void AnimationController::setValue(double value) {
  stop();
  const double next = std::clamp(value, 0.0, 1.0);
  if (next == value_) return;
  value_ = next;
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
    const double end = mode == Mode::reverse ? 0.0 : 1.0;
    if ((mode == Mode::forward || mode == Mode::reverse) && value_ != end) {
      value_ = end;
      notifyListeners();
    }
    return;
  }
  if (mode == Mode::forward && value_ >= 1.0) return;
  if (mode == Mode::reverse && value_ <= 0.0) return;
  // A reverse pass counts its time from the top.
  const double done = mode == Mode::reverse ? 1.0 - value_ : value_;
  originMicros_ = timers_.nowMicros() - static_cast<std::int64_t>(std::llround(done * durationMicros_));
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
    case Mode::reverse:
      next = std::max(0.0, 1.0 - t / d);
      if (next <= 0.0) stop();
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
