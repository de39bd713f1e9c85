#pragma once

// Hands each editor screen its viewport session; a screen after another gets a fresh one.

#include <memory>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv::ui {

class ViewportController {
 public:
  ViewportController() : session_(std::make_shared<ViewportSession>()) {}

  // The previous session is left to the screen that used it to dispose.
  std::shared_ptr<ViewportSession> attach(const std::shared_ptr<const void>& screen) {
    if (attached_ && !screen_.owner_before(screen) && !screen.owner_before(screen_)) return session_;
    if (attached_) session_ = std::make_shared<ViewportSession>();
    screen_ = screen;
    attached_ = true;
    return session_;
  }
  const std::shared_ptr<ViewportSession>& session() const { return session_; }
  void dispose() { session_->dispose(); }

 private:
  std::shared_ptr<ViewportSession> session_;
  std::weak_ptr<const void> screen_;
  bool attached_ = false;
};

}  // namespace orv::ui
