#pragma once

// The running union of rectangles that the bounds operations grow point by point; unlike
// QRectF::united it keeps rectangles of zero width or height.

#include <QPointF>
#include <QRectF>
#include <algorithm>
#include <optional>

namespace orv {

class RectUnion {
 public:
  void add(const QRectF& r) {
    if (!has_) {
      l_ = r.left(), t_ = r.top(), r_ = r.right(), b_ = r.bottom();
      has_ = true;
      return;
    }
    l_ = std::min(l_, r.left());
    t_ = std::min(t_, r.top());
    r_ = std::max(r_, r.right());
    b_ = std::max(b_, r.bottom());
  }
  void addSquare(QPointF centre, double halfSize) {
    add(QRectF(QPointF(centre.x() - halfSize, centre.y() - halfSize),
               QPointF(centre.x() + halfSize, centre.y() + halfSize)));
  }
  void add(const std::optional<QRectF>& r) {
    if (r) add(*r);
  }
  std::optional<QRectF> result() const {
    if (!has_) return std::nullopt;
    return QRectF(QPointF(l_, t_), QPointF(r_, b_));
  }

 private:
  bool has_ = false;
  double l_ = 0, t_ = 0, r_ = 0, b_ = 0;
};

}  // namespace orv
