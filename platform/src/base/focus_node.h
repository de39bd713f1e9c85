#pragma once

// Keyboard focus for a screen's own widget: the screen holds the node from its start,
// the widget that takes the keys attaches to it when built, and focus can be asked for
// before and after that. Disposed with its screen; a disposed node does nothing.

#include <QPointer>
#include <QWidget>

namespace orv {

class FocusNode {
 public:
  FocusNode() = default;
  FocusNode(const FocusNode&) = delete;
  FocusNode& operator=(const FocusNode&) = delete;

  // The widget takes keyboard focus by tab and click; a focus asked for earlier is given now.
  void attach(QWidget* widget);
  QWidget* widget() const { return widget_.data(); }

  // False when the node is disposed; without a widget the request waits for one.
  bool requestFocus();
  bool hasFocus() const { return widget_ && widget_->hasFocus(); }

  void dispose();
  bool isDisposed() const { return disposed_; }

 private:
  QPointer<QWidget> widget_;
  bool focusWanted_ = false;
  bool disposed_ = false;
};

}  // namespace orv
