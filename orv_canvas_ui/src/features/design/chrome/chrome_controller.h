#pragma once

#include "orv_canvas_ui/src/features/design/chrome/chrome_state.h"
#include "orv_canvas_ui/src/features/design/tool/editor_session.h"

namespace orv::ui {

// The notifier of the chrome session; new sessions start from the initial chrome state.
class ChromeController : public EditorSessionNotifier<ChromeState> {
 public:
  explicit ChromeController(FrameScheduler* scheduler)
      : EditorSessionNotifier<ChromeState>(scheduler, ChromeState::initial()) {}
};

}  // namespace orv::ui
