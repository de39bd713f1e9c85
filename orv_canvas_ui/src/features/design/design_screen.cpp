#include "orv_canvas_ui/src/features/design/design_screen.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/controllers/canvas_lifecycle_controller.h"

namespace orv::ui {

DesignScreen::DesignScreen(DesignScreenServices services, Ids ids, QWidget* parent,
                           const std::function<void(DesignScreenState&)>& prepare)
    : QWidget(parent), state_(std::make_shared<DesignScreenState>(std::move(services))) {
  setObjectName(kObjectName);
  setFocusPolicy(Qt::StrongFocus);
  state_->portfolioProjectId = std::move(ids.portfolioProjectId);
  state_->draftId = std::move(ids.draftId);
  if (prepare) prepare(*state_);
  CanvasLifecycleController(*state_).initState();
  CanvasLifecycleController(*state_).didChangeDependencies();

  // The page keeps its size whatever else opens over it; the editor tab fills it.
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  canvasArea_ = new DesignCanvasArea(*state_, this);
  page->addWidget(canvasArea_);

  DesignScreenState* state = state_.get();
  state_->_frames().addPostFrameCallback([state, alive = state_->_aliveToken()] {
    if (alive.isAlive()) CanvasLifecycleController(*state).afterFirstFrame();
  });
}

DesignScreen::~DesignScreen() {
  // The canvas area listens to the state: it goes first.
  delete canvasArea_;
  canvasArea_ = nullptr;
  CanvasLifecycleController(*state_).dispose(state_);
}

}  // namespace orv::ui
