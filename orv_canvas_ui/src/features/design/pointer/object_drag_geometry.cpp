#include "orv_canvas_ui/src/features/design/pointer/object_drag_geometry.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {
namespace {

constexpr double kMinSide = 20.0;
constexpr double kMaxImageSide = 4096.0;

bool finite(QPointF p) {
  return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool finiteRect(const QRectF& r) {
  return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.width()) &&
         std::isfinite(r.height());
}

QPointF rotated(QPointF v, double theta) {
  const double c = std::cos(theta), s = std::sin(theta);
  return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

double dot(QPointF a, QPointF b) {
  return a.x() * b.x() + a.y() * b.y();
}

std::optional<HandleType> opposite(HandleType corner) {
  switch (corner) {
    case HandleType::topLeft:
      return HandleType::bottomRight;
    case HandleType::bottomRight:
      return HandleType::topLeft;
    case HandleType::topRight:
      return HandleType::bottomLeft;
    case HandleType::bottomLeft:
      return HandleType::topRight;
    default:
      return std::nullopt;
  }
}

}  // namespace

QPointF localCornerVector(HandleType corner, double a, double b) {
  switch (corner) {
    case HandleType::topLeft:
      return {-a, -b};
    case HandleType::topRight:
      return {a, -b};
    case HandleType::bottomLeft:
      return {-a, b};
    case HandleType::bottomRight:
      return {a, b};
    default:
      return {};
  }
}

QPointF sceneCornerForImageState(QPointF position, QSizeF size, HandleType corner, double rotation) {
  const double w = size.width(), h = size.height();
  return rotated(localCornerVector(corner, w / 2, h / 2), rotation) +
         QPointF(position.x() + w / 2, position.y() + h / 2);
}

std::optional<ImageBoxState> imageCornerResize(const ImageBoxState& start, HandleType corner, QPointF p,
                                               bool keepAspect) {
  const std::optional<HandleType> fixed = opposite(corner);
  const double theta = start.rotation;
  const double w0 = start.size.width(), h0 = start.size.height();
  if (!fixed || !finite(p) || !std::isfinite(theta) || !finite(start.position)) return std::nullopt;
  const QPointF anchor = sceneCornerForImageState(start.position, start.size, *fixed, theta);
  const QPointF u(std::cos(theta), std::sin(theta));
  const QPointF v(-std::sin(theta), std::cos(theta));
  const QPointF d = corner == HandleType::topLeft ? anchor - p : p - anchor;
  double w = dot(d, u), h = dot(d, v);
  if (corner == HandleType::topRight) h = -h;
  if (corner == HandleType::bottomLeft) w = -w;
  // A start size of zero leaves no ratio to keep: the aspect lock then does nothing.
  if (keepAspect && w0 > 0 && h0 > 0) {
    const double s = std::min(w / w0, h / h0);
    w = w0 * s;
    h = h0 * s;
  }
  if (!std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
  w = std::clamp(w, kMinSide, kMaxImageSide);
  h = std::clamp(h, kMinSide, kMaxImageSide);
  const QPointF centre = anchor - rotated(localCornerVector(*fixed, w / 2, h / 2), theta);
  return ImageBoxState{centre - QPointF(w / 2, h / 2), QSizeF(w, h), theta};
}

std::optional<QRectF> layerBoundsForDrag(const QRectF& start, HandleType handle, QPointF delta,
                                         bool uniform) {
  if (!finiteRect(start) || !finite(delta)) return std::nullopt;
  const double L = start.left(), T = start.top(), R = start.right(), B = start.bottom();
  const double W = R - L;
  const double dx = delta.x(), dy = delta.y();
  double left = L, top = T, right = R, bottom = B;
  const bool corner = handle == HandleType::topLeft || handle == HandleType::topRight ||
                      handle == HandleType::bottomLeft || handle == HandleType::bottomRight;
  if (uniform && corner) {
    // The ratio of a box with no width or height is taken as 1.
    const double a = (W > 0 && B - T > 0) ? (B - T) / W : 1.0;
    const bool fromX = std::abs(dx) > std::abs(dy);
    const bool growsLeft = handle == HandleType::topLeft || handle == HandleType::bottomLeft;
    const bool growsUp = handle == HandleType::topLeft || handle == HandleType::topRight;
    const double d = fromX ? (growsLeft ? -dx : dx) : (growsUp ? -dy : dy) / a;
    const double w = std::max(W + d, kMinSide);
    const double h = a * w;
    if (growsLeft)
      left = R - w;
    else
      right = L + w;
    if (growsUp)
      top = B - h;
    else
      bottom = T + h;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
  }
  switch (handle) {
    case HandleType::body:
      return start.translated(dx, dy);
    case HandleType::topLeft:
      left = std::min(L + dx, R - kMinSide);
      top = std::min(T + dy, B - kMinSide);
      break;
    case HandleType::topRight:
      top = std::min(T + dy, B - kMinSide);
      right = std::max(R + dx, L + kMinSide);
      break;
    case HandleType::bottomLeft:
      left = std::min(L + dx, R - kMinSide);
      bottom = std::max(B + dy, T + kMinSide);
      break;
    case HandleType::bottomRight:
      right = std::max(R + dx, L + kMinSide);
      bottom = std::max(B + dy, T + kMinSide);
      break;
    case HandleType::topCenter:
      top = std::min(T + dy, B - kMinSide);
      break;
    case HandleType::bottomCenter:
      bottom = std::max(B + dy, T + kMinSide);
      break;
    case HandleType::middleLeft:
      left = std::min(L + dx, R - kMinSide);
      break;
    case HandleType::middleRight:
      right = std::max(R + dx, L + kMinSide);
      break;
    case HandleType::rotate:
      return std::nullopt;
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace orv::ui
