#pragma once

// The editor's clipboard and object actions as each publication writes them to the
// workspace's bridge: whether a clipboard holds something, and cut, copy, duplicate,
// delete and flip of the current selection.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenBridgeClipboard {
 public:
  explicit DesignScreenBridgeClipboard(DesignScreenState& state) : s_(state) {}

  void _publishClipboard(DesignScreenBridge& bridge);
  // The selected image is duplicated when there is one, else the rectangle selection.
  void _duplicateSelection();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
