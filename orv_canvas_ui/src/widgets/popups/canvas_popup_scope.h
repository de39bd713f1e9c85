#pragma once

// The scope of the canvas's popups, sheets and dialogs: whoever installs it on a widget
// (the back coordinator, on the workspace) is told while one of them is open, so back and
// Escape close that first.

#include <QObject>
#include <QWidget>
#include <functional>

namespace orv::ui {

class CanvasPopupScope final : public QObject {
  Q_OBJECT

 public:
  // Hands the route back; runs once, later calls do nothing.
  using Release = std::function<void()>;

  // Registers a close step with back; the answer removes it again.
  using RegisterBack = std::function<std::function<void()>(std::function<void()>)>;

  // A child of `owner`, named "canvas_popup_scope"; `retain` answers a token that `release`
  // takes back; `registerBack` lets back close a floating popup first. All may outlive
  // whoever made them, and must check that themselves.
  CanvasPopupScope(QWidget* owner, std::function<int()> retain, std::function<void(int)> release,
                   RegisterBack registerBack = {});

  // The scope on the context or the nearest widget above it; none when nothing installed one.
  static CanvasPopupScope* of(const QWidget* context);
  // Holds a route on the scope of the context; a release that does nothing without a scope.
  static Release retainFor(const QWidget* context);

  Release retain();
  // Back runs `onBack` until the answer is called; an answer that does nothing when the
  // scope cannot register.
  std::function<void()> registraIndietro(std::function<void()> onBack);

 private:
  RegisterBack registerBack_;
  std::function<int()> retain_;
  std::function<void(int)> release_;
};

}  // namespace orv::ui
