#pragma once

// The editor's object select and shaping as each publication writes them to the workspace's
// bridge: the transform modes and the shaping gesture, with the commands that change them.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenBridgeObjectSelect {
 public:
  explicit DesignScreenBridgeObjectSelect(DesignScreenState& state) : s_(state) {}

  // Values and commands are written anew at every publication.
  void _publishObjectSelect(DesignScreenBridge& bridge);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
