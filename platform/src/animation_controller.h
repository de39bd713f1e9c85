#pragma once

// A value that runs between 0 and 1 over a fixed duration on the timer service, once
// forward or again and again until stopped. Listeners hear every tick, so a screen can
// redraw a blinking outline without a window of its own; tests drive it by hand.

#include <cstdint>

#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv {

class AnimationController : public ChangeNotifier {
 public:
  // About sixty ticks a second.
  static constexpr std::int64_t kTickMicros = 16'667;

  // The timer service must outlive the controller.
  AnimationController(TimerService& timers, std::int64_t durationMicros);

  double value() const { return value_; }
  std::int64_t durationMicros() const { return durationMicros_; }
  bool isAnimating() const { return ticker_.isActive(); }

  // From the current value up to 1, then stops.
  void forward();
  // From the current value down to 0, then stops.
  void reverse();
  // From the current value up to 1 and on, back down to 0 when `reverse`, or from 0
  // again otherwise, until stopped.
  void repeat(bool reverse);
  // Stops where it is.
  void stop();
  // Stops and goes back to 0.
  void reset();
  // Stops at the value given, kept between 0 and 1.
  void setValue(double value);
  // Stops; later starts do nothing and listeners are dropped.
  void dispose();

 private:
  enum class Mode { forward, reverse, repeat, repeatReverse };

  void start(Mode mode);
  void tick();

  TimerService& timers_;
  std::int64_t durationMicros_;
  double value_ = 0.0;
  Mode mode_ = Mode::forward;
  // Where the running pass started on the clock, shifted back by the value it started
  // from, so the value follows the clock wherever it began.
  std::int64_t originMicros_ = 0;
  TimerHandle ticker_;
};

}  // namespace orv
