#include "orv_canvas_ui/src/features/design/workspace/toolbar/panel_slide.h"

#include <algorithm>

namespace orv::ui {

double easeOutCubic(double t) {
  const double rest = 1.0 - std::clamp(t, 0.0, 1.0);
  return 1.0 - rest * rest * rest;
}

PanelSlide::PanelSlide(TimerService& timers, std::int64_t durationMicros, std::function<void()> moved)
    : clock_(timers, durationMicros), moved_(std::move(moved)) {
  subscription_ = ListenerSubscription(clock_, [this] { step(); });
}

PanelSlide::~PanelSlide() {
  subscription_.reset();
  clock_.dispose();
}

void PanelSlide::open() {
  run(1);
}

void PanelSlide::shut() {
  run(-1);
}

void PanelSlide::openNow() {
  clock_.stop();
  direction_ = 0;
  from_ = value_ = 1;
  if (moved_) moved_();
}

void PanelSlide::run(int direction) {
  if (direction == direction_ && clock_.isAnimating()) return;
  if ((direction > 0 && value_ >= 1) || (direction < 0 && value_ <= 0)) return;
  direction_ = direction;
  from_ = value_;
  // The clock runs from 0 again; its way back to 0 leaves the value where it stands.
  clock_.reset();
  clock_.forward();
}

void PanelSlide::step() {
  value_ = std::clamp(from_ + direction_ * clock_.value(), 0.0, 1.0);
  if (value_ <= 0 || value_ >= 1) clock_.stop();
  if (moved_) moved_();
}

}  // namespace orv::ui
