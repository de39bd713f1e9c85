#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

ViewMatrix identityViewMatrix() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

ViewportSession::ViewportSession() : transform_(identityViewMatrix()) {}

ViewportSession::~ViewportSession() {
  dispose();
}

double ViewportSession::scale() const {
  const ViewMatrix& m = transform_.value();
  double largest = 0;
  for (int column = 0; column < 3; ++column) {
    const double x = m[column * 4], y = m[column * 4 + 1], z = m[column * 4 + 2];
    largest = std::max(largest, x * x + y * y + z * z);
  }
  return std::sqrt(largest);
}

ChangeNotifier& ViewportSession::repaint() {
  if (!repaint_) {
    repaint_ = std::make_unique<ChangeNotifier>();
    if (!disposed_) {
      transformListener_ = transform_.addListener([this] { repaint_->notifyListeners(); });
      epochListener_ = epoch_.addListener([this] { repaint_->notifyListeners(); });
    }
  }
  return *repaint_;
}

void ViewportSession::dispose() {
  if (disposed_) return;
  disposed_ = true;
  transform_.dispose();
  epoch_.dispose();
  if (repaint_) repaint_->dispose();
}

}  // namespace orv::ui
