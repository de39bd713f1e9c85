#pragma once

// What the workspace toolbars are built with: the container they read the bridge from,
// the timers of their tap windows and bubbles, the plain preference store of the one-time
// hints, and the device's touch feedback.

#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"
#include "platform/src/preferences.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct ToolbarServices {
  ProviderContainer& container;
  TimerService& timers;
  Preferences& prefs;
  Haptics& haptics;
};

// A toolbar's top: its base top plus the drag offset, kept between 8 px and 120 px above
// the bottom of a screen that high.
double toolbarTop(double baseTop, double dragOffset, double screenHeight);
// The drag offset after a vertical drag, kept so the top stays reachable.
double toolbarDragOffset(double offset, double dy, double minOffset, double screenHeight);

}  // namespace orv::ui
