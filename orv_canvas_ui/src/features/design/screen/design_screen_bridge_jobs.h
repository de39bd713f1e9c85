#pragma once

// The editor's background jobs as the workspace shows them: the tiles of each publication
// and the commands that act on them, bound once per owner.

#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenBridgeJobs {
 public:
  explicit DesignScreenBridgeJobs(DesignScreenState& state) : s_(state) {}

  // The finished stencils of the project, in the order it keeps them.
  void _publishJobLists(DesignScreenBridge& bridge);
  // Written only while each field is empty: dismissing a finished stencil, and placing a
  // finished AI job's result as a new draft layer.
  void _bindJobCommands(DesignScreenBridge& bridge);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
