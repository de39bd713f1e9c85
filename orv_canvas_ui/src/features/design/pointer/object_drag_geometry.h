#pragma once

// The geometry of dragging an object's handles: an image resized by a corner about the
// opposite one, and the layer-bounds box moved or scaled by a handle. Both answer nothing
// rather than a box of non-finite or degenerate measures.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "orv_design_core/src/canvas/geometry/handle_type.h"

namespace orv::ui {

struct ImageBoxState {
  QPointF position;
  QSizeF size;
  double rotation = 0.0;
};

// A corner's offset from the box centre before rotation, for half extents a and b.
QPointF localCornerVector(HandleType corner, double a, double b);
QPointF sceneCornerForImageState(QPointF position, QSizeF size, HandleType corner, double rotation);
// The image as the grabbed corner dragged to p makes it, from the box at the grab; sides
// are kept within 20..4096. None for a handle that is not a corner or unusable input.
std::optional<ImageBoxState> imageCornerResize(const ImageBoxState& start, HandleType corner, QPointF p,
                                               bool keepAspect);

// The layer-bounds box dragged by a handle from the box at the grab, by (dx, dy); sides
// stay at least 20. With uniform scaling a corner keeps the start aspect ratio, driven by
// the dominant axis of the drag.
std::optional<QRectF> layerBoundsForDrag(const QRectF& start, HandleType handle, QPointF delta, bool uniform);

}  // namespace orv::ui
