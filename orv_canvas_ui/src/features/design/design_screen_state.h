#pragma once

// The editor screen's one owning state: the controller slices with their initial values
// and the sessions, bound to this screen on first use. Built without a window, so the
// editor's parts can be tested against it.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/chrome/chrome_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_chrome_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_export_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_raster_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_tool_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_workspace_controller.h"
#include "orv_canvas_ui/src/features/design/document/document_controller.h"
#include "orv_canvas_ui/src/features/design/tool/tool_controller.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_controller.h"
#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// The view scale as the timing recorder stores it: x 100, to the nearest integer.
int vistaZoomX100(double scale);
// A cheap fingerprint of the view matrix, so the recorder can tell one view from the next.
double vistaFingerprint(const ViewMatrix& m);

// The drawing timing recorder's view measurement; nothing is measured without it.
struct ViewTimingHooks {
  std::function<bool()> granted{};
  std::function<void(int)> vistaInizia{};
  std::function<void(double)> vistaCambia{};
  std::function<void(int)> vistaFinisce{};
};

// Where the screen finds the notifiers that outlive it; a missing one is made for this
// screen alone (tests, headless use).
struct DesignScreenServices {
  std::shared_ptr<ToolController> toolController{};
  std::shared_ptr<ChromeController> chromeController{};
  std::shared_ptr<ViewportController> viewportController{};
  std::shared_ptr<DocumentController> documentController{};
  // The session sentinel's breadcrumb (phase, detail); nothing is recorded without one.
  std::function<void(const QString&, const std::optional<QString>&)> breadcrumb{};
  // Pushes the current selection to the workspace bridge.
  std::function<void()> syncUnifiedSelectionBridge{};
  ViewTimingHooks viewTiming{};
};

// What the editor knows of the in-process GPU engine; every GPU mode is off until the
// engine has connected and this screen has its GPU canvas client.
struct GpuEngineStatus {
  // The engine connected the engine channel.
  bool engineInstalled = false;
  // The in-process engine instance exists, so its GPU window is available.
  bool engineInstanceExists = false;
  // This screen created its GPU canvas client.
  bool hasGpuClient = false;
};

// The notifiers of the editor's session providers in the container.
DesignScreenServices designScreenServicesOf(ProviderContainer& container);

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
  // The settled-view tracker on the viewport's repaints, reporting gestures to the recorder.
  VistaFerma& _vistaFerma();
  DesignDocumentModel& _doc();

  void _breadcrumb(const QString& phase, const std::optional<QString>& detail) const {
    if (services_.breadcrumb) services_.breadcrumb(phase, detail);
  }

  void _syncUnifiedSelectionBridge() const {
    if (services_.syncUnifiedSelectionBridge) services_.syncUnifiedSelectionBridge();
  }

  GpuEngineStatus _gpuEngine;

  // The active workspace section is the editor; the workspace sets it.
  bool _workspaceSectionIsEditor = true;

 private:
  DesignScreenServices services_;
  // This screen's identity for the notifiers' attach.
  std::shared_ptr<const int> identity_ = std::make_shared<const int>(0);
  std::shared_ptr<EditorSession<ToolState>> toolSession_;
  std::shared_ptr<EditorSession<ChromeState>> chromeSession_;
  std::shared_ptr<ViewportSession> viewport_;
  std::shared_ptr<DesignDocumentModel> doc_;
  // Declared after the viewport: it listens to the viewport's repaints.
  std::unique_ptr<VistaFerma> vistaFerma_;
};

}  // namespace orv::ui
