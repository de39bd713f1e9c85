#pragma once

// The workspace's live camera layer: it holds a stencil camera overlay exactly while the
// live camera switch is on, so every opening starts a camera of its own and closing it lets
// the camera go.

#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_camera_overlay.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class StencilLiveCameraLayer final : public QWidget {
  Q_OBJECT
 public:
  StencilLiveCameraLayer(StencilCameraOverlayServices services, std::function<void()> onClose,
                         QWidget* parent = nullptr);
  ~StencilLiveCameraLayer() override;

  StencilPhotoCameraOverlay* overlay() const { return overlay_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _sync(bool on);

  StencilCameraOverlayServices services_;
  std::function<void()> onClose_;
  ProviderSubscription watch_;
  StencilPhotoCameraOverlay* overlay_ = nullptr;
};

}  // namespace orv::ui
