#include "orv_canvas_ui/src/features/design/design_screen.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/canvas/canvas_stack_chrome.h"
#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/canvas_lifecycle_controller.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_salvataggio_fallito.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui {

DesignScreen::DesignScreen(DesignScreenServices services, Ids ids, QWidget* parent,
                           const std::function<void(DesignScreenState&)>& prepare)
    : QWidget(parent), state_(std::make_shared<DesignScreenState>(std::move(services))) {
  setObjectName(kObjectName);
  setFocusPolicy(Qt::StrongFocus);
  new DesignScreenShortcutFilter(*state_, this);
  state_->portfolioProjectId = std::move(ids.portfolioProjectId);
  state_->draftId = std::move(ids.draftId);
  state_->_screenWidget = this;
  state_->_exportThumbnail = [state = state_.get()](int longSide) {
    return DesignScreenExport(*state)._exportThumbnail(longSide);
  };
  if (prepare) prepare(*state_);
  CanvasLifecycleController(*state_).initState();
  CanvasLifecycleController(*state_).didChangeDependencies();

  // The page keeps its size whatever else opens over it; the editor tab fills it.
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  canvasArea_ = new DesignCanvasArea(*state_, this);
  page->addWidget(canvasArea_);
  // What floats over the canvas (the stylus menu among them) finds the stack by this key.
  state_->_canvasStackKey.attach(canvasArea_);
  chrome_ = std::make_unique<CanvasStackChrome>(*state_, this);
  banner_ = DesignScreenSalvataggioFallito(*state_)._avvisoSalvataggioFallito(this, 0);
  // The sidebars stand by the sheet: placed again whenever the sheet got a new size, which
  // the area's own layout may give after this screen's resize.
  canvasArea_->setOnLaidOut([this] { placeBanner(); });

  DesignScreenState* state = state_.get();
  DesignScreenLayout(*state_)._onWorkspaceSectionChanged(state_->_workspaceSection());
  if (ProviderContainer* container = state_->_container()) {
    sectionSubscription_ =
        container->watch(workspaceSectionProvider,
                         [state, alive = state_->_aliveToken()](const WorkspaceSectionState& section) {
                           if (alive.isAlive())
                             DesignScreenLayout(*state)._onWorkspaceSectionChanged(section.active);
                         });
  }
  state_->_frames().addPostFrameCallback([state, alive = state_->_aliveToken()] {
    if (alive.isAlive()) CanvasLifecycleController(*state).afterFirstFrame();
  });
}

DesignScreen::~DesignScreen() {
  sectionSubscription_.reset();
  // The widgets over the state listen to it: they go first.
  delete banner_;
  banner_ = nullptr;
  chrome_.reset();
  state_->_canvasStackKey.detach(canvasArea_);
  delete canvasArea_;
  canvasArea_ = nullptr;
  state_->_screenWidget = nullptr;
  CanvasLifecycleController(*state_).dispose(state_);
}

void DesignScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeBanner();
}

void DesignScreen::placeBanner() {
  if (!canvasArea_) return;
  const double sideMargin = canvasArea_->sideMargin();
  if (chrome_) chrome_->place(size(), sideMargin);
  if (banner_) banner_->place(size(), sideMargin);
}

}  // namespace orv::ui
