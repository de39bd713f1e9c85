#pragma once

// Composing an edited photo over its base through a zone mask, the red preview of a zone
// being painted, and scene points turned into the photo's normalised coordinates.

#include <QImage>
#include <QPointF>
#include <QRectF>

namespace orv {

class PhotoZona {
 public:
  // The base, with the edited image laid over it where the mask is white, at `forza`
  // (clamped to 0..1). The result has the base's size; the others are stretched over it.
  static QImage componi(const QImage& base, const QImage& edited, const QImage& mask, double forza = 1);
  // The image with the mask shown over it in translucent red.
  static QImage conZonaVisibile(const QImage& image, const QImage& mask);
  // A scene point in the photo's own frame (0..1 across it) of an element with this
  // rectangle, rotation (radians) and mirroring; outside points give values outside 0..1.
  static QPointF scenaInImmagine(const QRectF& rect, double rotation, bool flipH, bool flipV, QPointF point);

  static QRectF _all(const QImage& image) { return QRectF(0, 0, image.width(), image.height()); }
};

}  // namespace orv
