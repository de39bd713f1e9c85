#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

#include <QStandardPaths>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/design/document/document_controller.h"
#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"
#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/canvas_back_controller.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "platform/src/base/logger.h"
#include "platform/src/frame_scheduler_provider.h"
#include "platform/src/haptics.h"

namespace orv::ui {

int vistaZoomX100(double scale) {
  return static_cast<int>(std::lround(scale * 100.0));
}

double vistaFingerprint(const ViewMatrix& m) {
  return 7 * m[0] + 5 * m[1] + 3 * m[12] + m[13];
}

DesignScreenServices designScreenServicesOf(ProviderContainer& container) {
  DesignScreenServices services;
  services.toolController = container.notifier(toolStateProvider);
  services.chromeController = container.notifier(chromeStateProvider);
  services.viewportController = container.read(viewportControllerProvider);
  services.documentController = container.notifier(documentRevisionProvider);
  services.container = &container;
  services.bakeOnWorkers = true;
  return services;
}

DesignScreenState::DesignScreenState(DesignScreenServices services) : services_(std::move(services)) {
  if (!services_.toolController) services_.toolController = std::make_shared<ToolController>(nullptr);
  if (!services_.chromeController) services_.chromeController = std::make_shared<ChromeController>(nullptr);
  if (!services_.viewportController) services_.viewportController = std::make_shared<ViewportController>();
  if (!services_.documentController)
    services_.documentController = std::make_shared<DocumentController>(nullptr);
}

DesignScreenState::~DesignScreenState() {
  alive_.kill();
  if (vistaFerma_) vistaFerma_->dispose();
}

EditorSession<ToolState>& DesignScreenState::_toolSession() {
  if (!toolSession_) toolSession_ = services_.toolController->attach(identity_);
  return *toolSession_;
}

EditorSession<ChromeState>& DesignScreenState::_chromeSession() {
  if (!chromeSession_) chromeSession_ = services_.chromeController->attach(identity_);
  return *chromeSession_;
}

ViewportSession& DesignScreenState::_viewport() {
  if (!viewport_) viewport_ = services_.viewportController->attach(identity_);
  return *viewport_;
}

}  // namespace orv::ui

namespace orv::ui {

VistaFerma& DesignScreenState::_vistaFerma() {
  if (vistaFerma_) return *vistaFerma_;
  ViewportSession& view = _viewport();
  const auto zoom = [&view] { return vistaZoomX100(view.scale()); };
  vistaFerma_ = std::make_unique<VistaFerma>(
      view.repaint(), [zoom] { RegistroTempiFoglio::vistaInizia(zoom()); },
      [&view] {
        // The fingerprint is only worth computing while the recorder listens.
        if (RegistroTempiDisegno::concesso())
          RegistroTempiFoglio::vistaCambia(vistaFingerprint(view.matrix()));
      },
      [zoom] { RegistroTempiFoglio::vistaFinisce(zoom()); });
  return *vistaFerma_;
}

DesignDocumentModel& DesignScreenState::_doc() {
  if (!doc_) doc_ = services_.documentController->attach(identity_);
  return *doc_;
}

void DesignScreenState::_disposeLateFields() {
  if (vistaFerma_) vistaFerma_->dispose();
  if (viewport_) {
    viewport_->transformController().removeListener(_transformListener);
    viewport_->dispose();
  }
  _transformListener = 0;
}

WorkspaceMegaSection DesignScreenState::_workspaceSection() const {
  if (!services_.container) return WorkspaceMegaSection::editor;
  return services_.container->read(workspaceSectionProvider).active;
}

std::shared_ptr<CanvasBackController> DesignScreenState::_backController() const {
  if (!services_.container || services_.container->isDisposed()) return nullptr;
  try {
    return services_.container->read(canvasBackControllerProvider);
  } catch (const std::exception& e) {
    Logger::instance().print(
        u"ZR Design: ", QStringLiteral("back controller not available: %1").arg(QString::fromUtf8(e.what())));
    return nullptr;
  }
}

Haptics& DesignScreenState::_haptics() const {
  if (services_.haptics) return *services_.haptics;
  static NoHaptics none;
  return none;
}

std::filesystem::path DesignScreenState::_documentsFolder() const {
  if (services_.documentsFolder) return *services_.documentsFolder;
  return std::filesystem::path(
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdU16String());
}

TimerService& DesignScreenState::_timers() const {
  if (services_.timers) return *services_.timers;
  static QtTimerService qtTimers;
  return qtTimers;
}

FrameScheduler& DesignScreenState::_frames() const {
  if (services_.frames) return *services_.frames;
  if (services_.container) return *services_.container->read(frameSchedulerProvider);
  static QtFrameScheduler qtFrames;
  return qtFrames;
}

}  // namespace orv::ui
