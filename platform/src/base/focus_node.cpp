#include "platform/src/base/focus_node.h"

namespace orv {

void FocusNode::attach(QWidget* widget) {
  if (disposed_) return;
  widget_ = widget;
  if (!widget) return;
  widget->setFocusPolicy(Qt::StrongFocus);
  if (focusWanted_) {
    focusWanted_ = false;
    widget->setFocus(Qt::OtherFocusReason);
  }
}

bool FocusNode::requestFocus() {
  if (disposed_) return false;
  if (!widget_) {
    focusWanted_ = true;
    return true;
  }
  widget_->setFocus(Qt::OtherFocusReason);
  return true;
}

void FocusNode::dispose() {
  disposed_ = true;
  focusWanted_ = false;
  widget_.clear();
}

}  // namespace orv
