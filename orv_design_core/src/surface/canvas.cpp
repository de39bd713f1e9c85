#include "orv_design_core/src/surface/canvas.h"

#include <cmath>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

int CanvasVertices::triangleCount() const {
  if (!indices.empty()) return static_cast<int>(indices.size() / 3);
  return static_cast<int>(positions.size() / 3);
}

std::array<int, 3> CanvasVertices::triangle(int t) const {
  if (!indices.empty()) return {indices[3 * t], indices[3 * t + 1], indices[3 * t + 2]};
  return {3 * t, 3 * t + 1, 3 * t + 2};
}

Canvas::Canvas(const QRectF& deviceBounds) {
  frames_.push_back(Frame{QTransform(), deviceBounds, std::nullopt});
}

int Canvas::save() {
  const int before = saveCount();
  Frame copy = frames_.back();
  copy.layer = false;
  frames_.push_back(std::move(copy));
  onSave();
  return before;
}

int Canvas::saveLayer(const std::optional<QRectF>& bounds, const CanvasPaint& paint) {
  const int before = saveCount();
  onSaveLayer(bounds, paint);
  Frame copy = frames_.back();
  copy.layer = true;
  frames_.push_back(std::move(copy));
  // What falls outside the layer's bounds is dropped, as if clipped.
  if (bounds) {
    const QRectF device = transform().mapRect(*bounds);
    frames_.back().clipBounds = frames_.back().clipBounds.intersected(device);
    changed();
  }
  return before;
}

void Canvas::restore() {
  if (frames_.size() <= 1) return;
  const bool wasLayer = frames_.back().layer;
  frames_.pop_back();
  changed();
  onRestore(wasLayer);
}

void Canvas::restoreToCount(int count) {
  while (saveCount() > std::max(count, 1)) restore();
}

void Canvas::translate(double dx, double dy) {
  concat(QTransform::fromTranslate(dx, dy));
}

void Canvas::scale(double sx, double sy) {
  concat(QTransform::fromScale(sx, sy));
}

void Canvas::rotate(double radians) {
  const double c = std::cos(radians), s = std::sin(radians);
  concat(QTransform(c, s, -s, c, 0, 0));
}

void Canvas::concat(const QTransform& matrix) {
  // Row-vector convention: local points go through the new matrix first.
  frames_.back().matrix = matrix * frames_.back().matrix;
  changed();
  onConcat(matrix);
}

void Canvas::setTransform(const QTransform& matrix) {
  frames_.back().matrix = matrix;
  changed();
  onSetTransform(matrix);
}

void Canvas::clipRect(const QRectF& rect, bool antiAlias) {
  const QTransform& m = transform();
  if (m.type() <= QTransform::TxScale) {
    Frame& f = frames_.back();
    f.clipBounds = f.clipBounds.intersected(m.mapRect(rect.normalized()));
    if (f.clipPath) {
      QPainterPath box;
      box.addRect(m.mapRect(rect.normalized()));
      f.clipPath = f.clipPath->intersected(box);
    }
  } else {
    QPainterPath path;
    path.addRect(rect);
    intersectDeviceClip(m.map(path), false);
  }
  changed();
  onClipRect(rect, antiAlias);
}

void Canvas::clipPath(const QPainterPath& path, bool antiAlias) {
  intersectDeviceClip(transform().map(path), false);
  changed();
  onClipPath(path, antiAlias);
}

void Canvas::intersectDeviceClip(const QPainterPath& devicePath, bool) {
  Frame& f = frames_.back();
  QPainterPath current;
  if (f.clipPath) {
    current = *f.clipPath;
  } else {
    current.addRect(f.clipBounds);
  }
  QPainterPath clipped = current.intersected(devicePath);
  f.clipBounds = f.clipBounds.intersected(clipped.boundingRect());
  f.clipPath = std::move(clipped);
}

QRectF Canvas::localClipBounds() const {
  const QRectF device = deviceClipBounds();
  if (device.isEmpty()) return QRectF();
  bool invertible = false;
  const QTransform inverse = transform().inverted(&invertible);
  if (!invertible) return QRectF();
  return inverse.mapRect(device);
}

void Canvas::drawImage(const QImage& image, QPointF topLeft, const CanvasPaint& paint) {
  drawImageRect(image, QRectF(image.rect()), QRectF(topLeft, QSizeF(image.size())), paint);
}

void Canvas::drawPicture(const CanvasPicture& picture) {
  picture.playback(*this);
}

}  // namespace orv
