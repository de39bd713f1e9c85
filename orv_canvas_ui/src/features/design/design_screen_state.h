#pragma once

// The editor screen's one owning state: the controller slices with their initial values
// and the sessions, bound to this screen on first use. Built without a window, so the
// editor's parts can be tested against it.

#include <memory>

#include "orv_canvas_ui/src/features/design/chrome/chrome_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_chrome_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_export_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_raster_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_tool_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_workspace_controller.h"
#include "orv_canvas_ui/src/features/design/tool/tool_controller.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_controller.h"

namespace orv::ui {

// Where the screen finds the notifiers that outlive it; a missing one is made for this
// screen alone (tests, headless use).
struct DesignScreenServices {
  ToolController* toolController = nullptr;
  ChromeController* chromeController = nullptr;
  ViewportController* viewportController = nullptr;
};

class DesignScreenState : public CanvasWorkspaceController,
                          public CanvasToolController,
                          public CanvasRasterController,
                          public CanvasChromeController,
                          public CanvasExportController {
 public:
  explicit DesignScreenState(DesignScreenServices services);
  ~DesignScreenState() override;

  // Sessions attached to this screen on first use; a later screen gets fresh ones.
  EditorSession<ToolState>& _toolSession();
  EditorSession<ChromeState>& _chromeSession();
  ViewportSession& _viewport();

  // The active workspace section is the editor; the workspace sets it.
  bool _workspaceSectionIsEditor = true;

 private:
  std::unique_ptr<ToolController> ownToolController_;
  std::unique_ptr<ChromeController> ownChromeController_;
  std::unique_ptr<ViewportController> ownViewportController_;
  DesignScreenServices services_;
  // This screen's identity for the notifiers' attach.
  std::shared_ptr<const int> identity_ = std::make_shared<const int>(0);
  std::shared_ptr<EditorSession<ToolState>> toolSession_;
  std::shared_ptr<EditorSession<ChromeState>> chromeSession_;
  std::shared_ptr<ViewportSession> viewport_;
};

}  // namespace orv::ui
