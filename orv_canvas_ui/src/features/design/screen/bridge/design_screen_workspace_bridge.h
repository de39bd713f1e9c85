#pragma once

// The editor's registration on the workspace's bridge: it takes the bridge over at mount,
// stores the commands the workspace may call, has the bridge republished after the frame
// and throws the bridge away when it goes, unless another editor owns it by then.

#include <memory>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenWorkspaceBridge {
 public:
  explicit DesignScreenWorkspaceBridge(DesignScreenState& state) : s_(state) {}

  void _registerWorkspaceBridge();
  // Copies the editor's input settings into the bridge's editorSettings (the current
  // bridge when none is given) and registers their setters. Each setter applies its value
  // clamped, copies what the editor then holds back into the record and saves the
  // preferences.
  void _syncEditorSettingsToBridge(std::shared_ptr<DesignScreenBridge> bridge = nullptr);
  // Republishes the bridge at the end of the current frame, while the editor is mounted.
  void _pubblicaWorkspaceBridge();
  void _clearWorkspaceBridge();

 private:
  // Tap-to-add, closing and finishing the edited text, and a text layer made a picture.
  void registerTextCommands(DesignScreenBridge& bridge);
  DesignScreenState& s_;
};

}  // namespace orv::ui
