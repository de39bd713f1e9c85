#pragma once

// The editor's start-up and dispose steps over its state.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class CanvasLifecycleController {
 public:
  explicit CanvasLifecycleController(DesignScreenState& state) : s_(state) {}

  // Makes the GPU canvas client once the in-process engine is installed, listens to the
  // view transform, and opens the editor section with the pan tool.
  void initState();
  // Stops every callback of the screen, disposes what its fields hold, removes the
  // transform listener and disposes the viewport session.
  void dispose();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
