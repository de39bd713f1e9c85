#pragma once

// Four free corners an image is stretched to (the distort mode of the transform card).
// An immutable value; the corners need not form a rectangle or a convex shape.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>

#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

class ImageWarpQuad {
 public:
  ImageWarpQuad(QPointF topLeft, QPointF topRight, QPointF bottomRight, QPointF bottomLeft)
      : corners_{topLeft, topRight, bottomRight, bottomLeft} {}

  // The rectangle's corners, turned by `rotation` radians about its centre.
  static ImageWarpQuad fromRect(const QRectF& rect, double rotation = 0);

  QPointF topLeft() const { return corners_[0]; }
  QPointF topRight() const { return corners_[1]; }
  QPointF bottomRight() const { return corners_[2]; }
  QPointF bottomLeft() const { return corners_[3]; }
  const std::array<QPointF, 4>& corners() const { return corners_; }

  QRectF bounds() const;
  // The bounds are at least 4 wide and 4 high.
  bool isUsable() const;
  // Only the four corner handles move a corner; any other gives the quad back.
  ImageWarpQuad withCornerMoved(HandleType handle, QPointF point) const;
  // Every corner within 0.5 of the rectangle's matching corner.
  bool matchesRect(const QRectF& rect) const;

  // "ImageWarpQuad(" and the corners separated by ", ", then ")".
  QString toString() const;
  // Eight numbers: x and y of each corner in order. Nothing reads it back.
  Json toJson() const;

  friend bool operator==(const ImageWarpQuad& a, const ImageWarpQuad& b);

 private:
  std::array<QPointF, 4> corners_;
};

// The mesh that draws an image of the given pixel size through the quad: 9 x 9 vertices at
// the bilinear points of the corners, texture coordinates in pixels, 8 x 8 cells of two
// triangles each.
CanvasVertices buildImageWarpVertices(const ImageWarpQuad& quad, QSizeF pixelSize);

struct ImageWarpCotto {
  // The quad's bounds in canvas coordinates, unscaled: the image element's new rectangle.
  QRectF bounds;
  QImage image;
};

// The image rendered through the quad into a new image of the quad's bounds (the longer
// side capped at 4096 pixels); nothing for an unusable quad or a side that rounds to 0.
QCoro::Task<std::optional<ImageWarpCotto>> bakeImageWarpQuad(ImageWarpQuad quad, QImage image);

}  // namespace orv
