#include "orv_canvas_ui/src/features/design/workspace/shell/fullscreen_section_overlay.h"

namespace orv::ui {

FullscreenSectionOverlay::FullscreenSectionOverlay(std::function<QWidget*(QWidget*)> build,
                                                   std::function<void(QWidget*)> leaving, QWidget* parent)
    : QWidget(parent), build_(std::move(build)), leaving_(std::move(leaving)) {}

void FullscreenSectionOverlay::setVisible(bool visible) {
  QWidget::setVisible(visible);
  if (visible && !section_) {
    section_ = build_(this);
    section_->setGeometry(rect());
    section_->show();
  } else if (!visible && section_) {
    // The close may come from a button of the section itself, still on the stack.
    section_->hide();
    if (leaving_) leaving_(section_);
    section_->deleteLater();
    section_ = nullptr;
  }
}

void FullscreenSectionOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (section_) section_->setGeometry(rect());
}

}  // namespace orv::ui
