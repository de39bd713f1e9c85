#pragma once

// The text tool's state on the workspace's bridge: the text being edited, the settings the
// next new text takes, and one setter per property, rewritten at every publication.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenBridgeText {
 public:
  explicit DesignScreenBridgeText(DesignScreenState& state) : s_(state) {}

  void _publishTextState(DesignScreenBridge& bridge);
  // Redraws the edited text from the document, rebuilds the editor and publishes: the
  // selection epoch rises by one here and by one more in the publication.
  void _flushLiveText();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
