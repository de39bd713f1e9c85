#pragma once

// The view of the canvas: the matrix from scene to viewport and an epoch that ticks on
// every view change.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/src/base/change_notifier.h"

namespace orv::ui {

// 4 × 4, column-major.
using ViewMatrix = std::array<double, 16>;

ViewMatrix identityViewMatrix();

class ViewportSession {
 public:
  ViewportSession();
  ~ViewportSession();
  ViewportSession(const ViewportSession&) = delete;
  ViewportSession& operator=(const ViewportSession&) = delete;

  ValueNotifier<ViewMatrix>& transformController() { return transform_; }
  ValueNotifier<std::int64_t>& transformEpoch() { return epoch_; }
  const ViewMatrix& matrix() const { return transform_.value(); }

  // The largest axis scale of the matrix.
  double scale() const;

  // Fires when the matrix or the epoch changes; made on first use.
  ChangeNotifier& repaint();

  void dispose();
  bool isDisposed() const { return disposed_; }

 private:
  ValueNotifier<ViewMatrix> transform_;
  ValueNotifier<std::int64_t> epoch_{0};
  std::unique_ptr<ChangeNotifier> repaint_;
  ChangeNotifier::ListenerId transformListener_ = 0;
  ChangeNotifier::ListenerId epochListener_ = 0;
  bool disposed_ = false;
};

}  // namespace orv::ui
