#pragma once

// Publishes what the workspace shows of the editor into the shared bridge.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

class DesignScreenBridgeSelectionSync {
 public:
  explicit DesignScreenBridgeSelectionSync(DesignScreenState& state) : s_(state) {}

  // Writes the snapshot into the bridge in place, then raises the selection epoch so the
  // workspace rebuilds from it. Without a container nothing is published.
  void _syncUnifiedSelectionBridge();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
