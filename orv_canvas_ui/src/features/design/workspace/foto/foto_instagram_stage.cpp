#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_stage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace orv::ui {

FotoImageStage::FotoImageStage(std::shared_ptr<FotoZoom> zoom, QWidget* parent)
    : QWidget(parent), zoom_(std::move(zoom)) {
  setMinimumHeight(120);
}

void FotoImageStage::mostra(std::optional<QImage> image, const QByteArray& bytes) {
  if (image && !image->isNull()) {
    image_ = std::move(*image);
    decodedFrom_.clear();
  } else if (decodedFrom_ != bytes || image_.isNull()) {
    // Decoded once per photo: a photo that cannot be decoded is not tried on every frame.
    decodedFrom_ = bytes;
    image_ = QImage::fromData(bytes);
  }
  update();
}

void FotoImageStage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  if (image_.isNull()) return;
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF area = QRectF(rect()).adjusted(16, 16, -16, -16);
  const double fit = std::min(area.width() / image_.width(), area.height() / image_.height());
  const double s = fit * zoom_->scale;
  const QSizeF size(image_.width() * s, image_.height() * s);
  const QPointF topLeft = area.center() - QPointF(size.width() / 2, size.height() / 2) + zoom_->offset;
  p.drawImage(QRectF(topLeft, size), image_);
}

void FotoImageStage::wheelEvent(QWheelEvent* event) {
  const double step = std::pow(1.0015, event->angleDelta().y());
  zoom_->scale = std::clamp(zoom_->scale * step, 0.8, 6.0);
  update();
  event->accept();
}

void FotoImageStage::mousePressEvent(QMouseEvent* event) {
  lastDrag_ = event->position();
}

void FotoImageStage::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  zoom_->offset += event->position() - lastDrag_;
  lastDrag_ = event->position();
  update();
}

}  // namespace orv::ui
