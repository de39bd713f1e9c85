#pragma once

// Where the selection rail attaches: the middle of the selection's right edge, turned with
// the selection, in craft-scene coordinates, with the selection's angle and height.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace orv::ui {

enum class UnifiedSelectionBridgeKind { none, image, contour, layer };

struct RailAnchor {
  QPointF sceneAnchor;
  double angle = 0;
  double height = 0;
};

// p turned about c by a; angles below 1e-4 in magnitude leave it where it is.
QPointF ruotaAttorno(QPointF p, QPointF c, double a);
// An image at a sheet position with its size and rotation, on a sheet at the craft origin.
RailAnchor railForImage(QPointF position, QSizeF size, double rotation, QPointF craftOrigin);
RailAnchor railForLayerBounds(const QRectF& bounds, double angle, QPointF craftOrigin);
// None for fewer than 3 points: no selection.
std::optional<RailAnchor> railForContour(const std::vector<QPointF>& points, QPointF craftOrigin);

}  // namespace orv::ui
