#pragma once

// The workspace from start to removal: the back controller bound and unbound, the first
// section, the tool orb and the flight to the editor, and the application-wide undo, redo
// and escape keys.

#include <QKeyEvent>

#include "orv_canvas_ui/src/features/design/workspace/shell/unified_canvas_workspace_state.h"

namespace orv::ui {

class WorkspaceLifecycleController {
 public:
  explicit WorkspaceLifecycleController(UnifiedCanvasWorkspaceState& state) : s_(state) {}

  void initState();
  void dispose();

  // Key-down events only, while the workspace is there; true when the key was taken.
  bool _onGlobalKey(const QKeyEvent& event);
  bool _handleKeyboardKey(const QKeyEvent& event);
  static bool _isUndoShortcut(const QKeyEvent& event);
  static bool _isRedoShortcut(const QKeyEvent& event);
  void _performUndo();

 private:
  UnifiedCanvasWorkspaceState& s_;
};

}  // namespace orv::ui
