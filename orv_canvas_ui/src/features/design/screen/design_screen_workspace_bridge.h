#pragma once

// The editor's registration on the workspace's bridge: it takes the bridge over at mount,
// stores the commands the workspace may call, has the bridge republished after the frame
// and throws the bridge away when it goes, unless another editor owns it by then.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

class DesignScreenWorkspaceBridge {
 public:
  explicit DesignScreenWorkspaceBridge(DesignScreenState& state) : s_(state) {}

  void _registerWorkspaceBridge();
  // Republishes the bridge at the end of the current frame, while the editor is mounted.
  void _pubblicaWorkspaceBridge();
  void _clearWorkspaceBridge();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
