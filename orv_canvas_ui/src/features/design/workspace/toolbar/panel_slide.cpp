#include "orv_canvas_ui/src/features/design/workspace/toolbar/panel_slide.h"

#include <algorithm>

namespace orv::ui {

double easeOutCubic(double t) {
  const double rest = 1.0 - std::clamp(t, 0.0, 1.0);
  return 1.0 - rest * rest * rest;
}

PanelSlide::PanelSlide(TimerService& timers, std::int64_t durationMicros, std::function<void()> moved)
    : clock_(timers, durationMicros), moved_(std::move(moved)) {
  subscription_ = ListenerSubscription(clock_, [this] {
    if (moved_) moved_();
  });
}

PanelSlide::~PanelSlide() {
  subscription_.reset();
  clock_.dispose();
}

void PanelSlide::open() {
  clock_.forward();
}

void PanelSlide::shut() {
  clock_.reverse();
}

void PanelSlide::openNow() {
  const bool alreadyOpen = clock_.value() >= 1;
  clock_.setValue(1);
  // Callers lay the panel out at every call, also when it stood open already.
  if (alreadyOpen && moved_) moved_();
}

}  // namespace orv::ui
