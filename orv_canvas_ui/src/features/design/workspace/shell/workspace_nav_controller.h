#pragma once

// The workspace's sections and navigation: flights of the camera to a zone, the
// full-screen sections, the mount of a blank editor when a section needs one, and the
// workspace's own answer to back.

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"

namespace orv::ui {

class WorkspaceNavController {
 public:
  explicit WorkspaceNavController(UnifiedCanvasWorkspaceState& state) : s_(state) {}

  void _flyToSection(WorkspaceMegaSection section);
  void _closeFullscreenSections();
  // Mounts a new blank editor when nothing is mounted and flies to the section two frames
  // later; false when something is mounted.
  bool _montaEditorSeManca(WorkspaceMegaSection section);
  void _openPortfolioOverlay();
  void _closeStencilLiveCamera();
  // Settings popups, the live camera, then the full-screen sections; false when none.
  bool _handleCanvasBack();

  // The five sections whose zones hold drawing.
  static bool isCanvasSection(WorkspaceMegaSection section);
  // After this frame and the next, while the workspace is still there.
  static void dopoDueFrame(UnifiedCanvasWorkspaceState& state, std::function<void()> step);

 private:
  void closeOverlays();
  UnifiedCanvasWorkspaceState& s_;
};

}  // namespace orv::ui
