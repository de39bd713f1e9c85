#pragma once

// One step of the counters whose listeners repaint or rebuild when they change.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

inline void bump(ValueNotifier<int>& tick) {
  tick.setValue(tick.value() + 1);
}

// The overlay above the canvas paints again.
inline void bumpOverlay(DesignScreenState& s) {
  bump(s._overlayRepaintTick);
}

}  // namespace orv::ui
