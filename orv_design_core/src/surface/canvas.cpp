#include "orv_design_core/src/surface/canvas.h"

#include <QColor>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {

namespace {

// Coverage in the red channel becomes the ink's colour with that alpha.
CanvasColorFilter coverageColourFilter(uint32_t ink) {
  const QColor c = QColor::fromRgba(ink);
  std::array<float, 20> m{};
  m[4] = float(c.redF());
  m[9] = float(c.greenF());
  m[14] = float(c.blueF());
  m[15] = 1;
  return CanvasColorFilter::colorMatrix(m);
}

}  // namespace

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

bool Canvas::erasePenPieces(const std::vector<PenPiece>&, double, KeptEraserShares*) {
  return false;
}

bool Canvas::erasePenPiecesSoftly(const std::vector<PenPiece>&, double, double, KeptEraserShares*) {
  return false;
}

void Canvas::drawPenPieces(const std::vector<PenPiece>& pieces, uint32_t ink) {
  const auto lay = [this](const PenPiece& p, uint32_t colour, CanvasBlendMode mode) {
    if (p.dot()) {
      drawCircle(p.from, p.width / 2, CanvasPaint::fill(colour, mode));
      return;
    }
    CanvasPaint pen = CanvasPaint::stroke(colour, p.width, Qt::RoundCap);
    pen.strokeJoin = Qt::RoundJoin;
    pen.blendMode = mode;
    if (p.straight()) {
      drawLine(p.from, p.to, pen);
      return;
    }
    QPainterPath curve(p.from);
    curve.quadTo(p.pull, p.to);
    drawPath(curve, pen);
  };
  if (pieces.size() < 2 ||
      std::all_of(pieces.begin(), pieces.end(), [](const PenPiece& p) { return p.overPieces; })) {
    for (const PenPiece& p : pieces) lay(p, argbWithAlpha(ink, p.alpha), CanvasBlendMode::srcOver);
    return;
  }
  // Each piece lays its alpha as a grey, the lighter grey under another gives way, and the
  // coverage becomes the ink's colour at once.
  QRectF bounds;
  double widest = 0;
  for (const PenPiece& p : pieces) {
    bounds |= QRectF(p.from, p.pull).normalized() | QRectF(p.pull, p.to).normalized();
    widest = std::max(widest, p.width);
  }
  bounds.adjust(-widest - 2, -widest - 2, widest + 2, widest + 2);
  CanvasPaint coverage = CanvasPaint::layer(1);
  coverage.colorFilter = coverageColourFilter(ink);
  CanvasAutoRestore restore(*this);
  saveLayer(bounds, coverage);
  drawRect(bounds, CanvasPaint::fill(0xFF000000));
  for (const PenPiece& p : pieces) {
    const auto grey = static_cast<uint32_t>(std::lround(std::clamp(p.alpha, 0.0, 1.0) * 255));
    lay(p, 0xFF000000u | grey << 16 | grey << 8 | grey, CanvasBlendMode::lighten);
  }
}

bool Canvas::layPixels(const QRectF&, const LayPixels&) {
  return false;
}

void Canvas::drawPicture(const CanvasPicture& picture) {
  picture.playback(*this);
}

}  // namespace orv
