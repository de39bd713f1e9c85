#include "orv_canvas_ui/src/features/design/design_screen_state.h"

#include "orv_canvas_ui/src/features/design/providers/editor_session_providers.h"

namespace orv::ui {

DesignScreenServices designScreenServicesOf(ProviderContainer& container) {
  DesignScreenServices services;
  services.toolController = container.notifier(toolStateProvider);
  services.chromeController = container.notifier(chromeStateProvider);
  services.viewportController = container.read(viewportControllerProvider);
  services.documentController = container.notifier(documentRevisionProvider);
  return services;
}

DesignScreenState::DesignScreenState(DesignScreenServices services) : services_(std::move(services)) {
  if (!services_.toolController) services_.toolController = std::make_shared<ToolController>(nullptr);
  if (!services_.chromeController) services_.chromeController = std::make_shared<ChromeController>(nullptr);
  if (!services_.viewportController) services_.viewportController = std::make_shared<ViewportController>();
  if (!services_.documentController)
    services_.documentController = std::make_shared<DocumentController>(nullptr);
}

DesignScreenState::~DesignScreenState() = default;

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

DesignDocumentModel& DesignScreenState::_doc() {
  if (!doc_) doc_ = services_.documentController->attach(identity_);
  return *doc_;
}

}  // namespace orv::ui
