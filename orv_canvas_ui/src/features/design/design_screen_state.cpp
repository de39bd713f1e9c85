#include "orv_canvas_ui/src/features/design/design_screen_state.h"

namespace orv::ui {

DesignScreenState::DesignScreenState(DesignScreenServices services) : services_(services) {
  if (!services_.toolController) {
    ownToolController_ = std::make_unique<ToolController>(nullptr);
    services_.toolController = ownToolController_.get();
  }
  if (!services_.chromeController) {
    ownChromeController_ = std::make_unique<ChromeController>(nullptr);
    services_.chromeController = ownChromeController_.get();
  }
  if (!services_.viewportController) {
    ownViewportController_ = std::make_unique<ViewportController>();
    services_.viewportController = ownViewportController_.get();
  }
  if (!services_.documentController) {
    ownDocumentController_ = std::make_unique<DocumentController>(nullptr);
    services_.documentController = ownDocumentController_.get();
  }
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
