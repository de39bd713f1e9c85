#include "orv_canvas_ui/src/features/design/workspace/shell/unified_scuola_overlay.h"

namespace orv::ui {

UnifiedScuolaOverlay::UnifiedScuolaOverlay(std::function<ScuolaWorkspace::Servizi()> servizi,
                                           std::function<void()> onClose,
                                           std::function<void(WorkspaceMegaSection)> onFlyToSection,
                                           QWidget* parent)
    : QWidget(parent),
      servizi_(std::move(servizi)),
      onClose_(std::move(onClose)),
      onFlyToSection_(std::move(onFlyToSection)) {}

void UnifiedScuolaOverlay::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (visible && !workspace_) {
    workspace_ = new ScuolaWorkspace(servizi_(), onClose_, onFlyToSection_, this);
    workspace_->setGeometry(rect());
    workspace_->show();
  } else if (!visible && workspace_) {
    // The close may come from a button of the screen itself, still on the stack.
    workspace_->hide();
    workspace_->deleteLater();
    workspace_ = nullptr;
  }
}

void UnifiedScuolaOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (workspace_) workspace_->setGeometry(rect());
}

}  // namespace orv::ui
