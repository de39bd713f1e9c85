#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_live_camera_layer.h"

#include <QTimer>

#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"

namespace orv::ui {

StencilLiveCameraLayer::StencilLiveCameraLayer(StencilCameraOverlayServices services,
                                               std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), services_(services), onClose_(std::move(onClose)) {
  watch_ = services_.container.watch(stencilLiveCameraProvider, [this](bool on) { _sync(on); });
  _sync(services_.container.read(stencilLiveCameraProvider));
}

StencilLiveCameraLayer::~StencilLiveCameraLayer() {
  watch_.reset();
  delete overlay_;
}

void StencilLiveCameraLayer::_sync(bool on) {
  if (on && !overlay_) {
    overlay_ = new StencilPhotoCameraOverlay(services_, onClose_, this);
    overlay_->setGeometry(rect());
    overlay_->show();
  } else if (!on && overlay_) {
    // The switch may turn off from inside one of the overlay's own handlers.
    StencilPhotoCameraOverlay* gone = std::exchange(overlay_, nullptr);
    gone->hide();
    gone->deleteLater();
  }
}

void StencilLiveCameraLayer::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (overlay_) overlay_->setGeometry(rect());
}

}  // namespace orv::ui
