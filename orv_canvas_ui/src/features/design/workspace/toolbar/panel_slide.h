#pragma once

// How far a toolbar panel has slid open: it runs to open or to shut over a fixed time from
// wherever it stands, so turning it round half way takes half the time. The share of the
// panel shown follows an ease-out cubic curve: fast at first, slowing to rest.

#include <cstdint>
#include <functional>

#include "platform/src/animation_controller.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

// 1 - (1 - t)^3 for t in 0..1.
double easeOutCubic(double t);

class PanelSlide {
 public:
  // `moved` runs at every step; the timer service must outlive the slide.
  PanelSlide(TimerService& timers, std::int64_t durationMicros, std::function<void()> moved);
  ~PanelSlide();
  PanelSlide(const PanelSlide&) = delete;
  PanelSlide& operator=(const PanelSlide&) = delete;

  void open();
  void shut();
  // Open at once, without sliding.
  void openNow();
  // 0 shut, 1 open, in time.
  double value() const { return clock_.value(); }
  // The share of the panel shown now.
  double factor() const { return easeOutCubic(clock_.value()); }
  bool moving() const { return clock_.isAnimating(); }

 private:
  AnimationController clock_;
  std::function<void()> moved_;
  ListenerSubscription subscription_;
};

}  // namespace orv::ui
