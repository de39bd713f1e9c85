#pragma once

// The editor screen's one owning state: the controller slices with their initial values
// and the sessions, bound to this screen on first use. Built without a window, so the
// editor's parts can be tested against it.

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/canvas_chrome_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_export_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_pointer_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_raster_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_session_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_tool_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_workspace_controller.h"
#include "orv_canvas_ui/src/features/design/controllers/editor_side_records.h"
#include "orv_canvas_ui/src/features/design/document/design_document_model.h"
#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"
#include "orv_design_core/src/device_export_tier.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv {
class FrameScheduler;
class Haptics;
class ProviderContainer;
}  // namespace orv

namespace orv::ui {

class CanvasBackController;
class ChromeController;
struct ChromeState;
class DocumentController;
template <typename T>
class EditorSession;
class ToolController;
struct ToolState;
class ViewportController;
class VistaFerma;

// The view scale as the timing recorder stores it: x 100, to the nearest integer.
int vistaZoomX100(double scale);
// A cheap fingerprint of the view matrix, so the recorder can tell one view from the next.
double vistaFingerprint(const ViewMatrix& m);

// Where the screen finds what outlives it; a missing notifier is made for this screen
// alone (tests, headless use).
struct DesignScreenServices {
  std::shared_ptr<ToolController> toolController{};
  std::shared_ptr<ChromeController> chromeController{};
  std::shared_ptr<ViewportController> viewportController{};
  std::shared_ptr<DocumentController> documentController{};
  // The application's container, for the workspace's providers read when used; without
  // one the workspace is taken to show the editor and nothing is published.
  ProviderContainer* container = nullptr;
  // The screen's timers; without them the process's Qt timers.
  TimerService* timers = nullptr;
  // The screen's frames; without them the container's, else the process's.
  FrameScheduler* frames = nullptr;
  // The device's touch feedback; without it none is felt.
  Haptics* haptics = nullptr;
  // The application's documents folder; without it the platform's.
  std::optional<std::filesystem::path> documentsFolder{};
  // Layers without a bitmap are baked side by side on worker threads (else on this thread,
  // one after another, within the pass's turns).
  bool bakeOnWorkers = false;
};

// The notifiers of the editor's session providers in the container, and the container.
DesignScreenServices designScreenServicesOf(ProviderContainer& container);

class DesignScreenState : public CanvasWorkspaceController,
                          public CanvasToolController,
                          public CanvasRasterController,
                          public CanvasChromeController,
                          public CanvasExportController,
                          public CanvasSessionController,
                          public CanvasPointerController {
 public:
  explicit DesignScreenState(DesignScreenServices services);
  ~DesignScreenState() override;

  // Sessions attached to this screen on first use; a later screen gets fresh ones.
  EditorSession<ToolState>& _toolSession();
  EditorSession<ChromeState>& _chromeSession();
  ViewportSession& _viewport();
  // The same session, shared with readers that may outlive this screen.
  std::shared_ptr<ViewportSession> _viewportShared() {
    _viewport();
    return viewport_;
  }
  // The settled-view tracker on the viewport's repaints, reporting gestures to the recorder.
  VistaFerma& _vistaFerma();
  DesignDocumentModel& _doc();

  // The workspace's active section (`workspaceSectionProvider`).
  WorkspaceMegaSection _workspaceSection() const;
  // The workspace's back controller, or none when it cannot be read.
  std::shared_ptr<CanvasBackController> _backController() const;
  ProviderContainer* _container() const { return services_.container; }
  bool _bakeOnWorkers() const { return services_.bakeOnWorkers; }
  TimerService& _timers() const override;
  FrameScheduler& _frames() const;
  Haptics& _haptics() const;
  std::filesystem::path _documentsFolder() const;

  // This screen's identity, as the bridge records its owner.
  std::shared_ptr<const void> _identity() const { return identity_; }
  // Until the dispose step.
  bool _mounted() const { return alive_.isAlive(); }
  AliveToken _aliveToken() const { return alive_.token(); }

  // Set by the first layout of the canvas area; callers use tablet until then.
  std::optional<DeviceExportTier> _deviceExportTier;
  DeviceExportTier _exportTierOrDefault() const {
    return _deviceExportTier.value_or(DeviceExportTier::tablet);
  }
  // The brush registry's load for this screen has been started.
  bool _brushRegistryLoadStarted = false;

  // The blowout alarm: consecutive moves whose newest needle hit blew out, and the alert
  // bar at the top of the canvas.
  bool _blowoutAlertArmed = false;
  int _blowoutStreak = 0;
  std::optional<QString> _topAlertText;

  // The editor's side records (`editorSideRecord`), one of each type, gone with the screen.
  mutable EditorSideRecords _sideRecords;

  // The view transform listener added by the start-up, removed by the dispose step.
  ChangeNotifier::ListenerId _transformListener = 0;
  // Marks the screen as gone; callbacks that outlive it check `_mounted`.
  void _killAlive() { alive_.kill(); }
  // The dispose step's share of the late fields: the settled-view tracker stops and the
  // viewport session is disposed (its listeners go with it).
  void _disposeLateFields();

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
  AliveFlag alive_;
};

}  // namespace orv::ui
