#pragma once

// What lies under a pointer: an image, a grip of the selected image's transform box, a
// stroke, or a grip of the symmetry overlay.

#include <QPointF>
#include <QString>
#include <optional>
#include <set>
#include <vector>

#include "orv_design_core/src/canvas/geometry/handle_type.h"
#include "orv_design_core/src/canvas/geometry/misure_maniglie.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/image_element.h"

namespace orv {

QString symmetryHandleTypeText(SymmetryHandleType type);

struct StrokeHit {
  // Index in the searched list.
  int layerIdx = 0;
  DrawStrokePtr stroke;
  int strokeIdx = 0;
};

// The topmost unlocked image of a visible layer (of the given layers only, when given)
// under the point; null when none.
ImageElementPtr hitTestImage(const std::vector<DesignLayerPtr>& layers, QPointF point,
                             const std::optional<std::set<QString>>& onlyLayerIds = std::nullopt);
// The topmost stroke of a visible layer within reach of the point; every kind of stroke.
std::optional<StrokeHit> hitTestStroke(const std::vector<DesignLayerPtr>& layers, QPointF point);

std::optional<HandleType> hitTestHandle(const ImageElement& image, QPointF point,
                                        const MisureManiglie& metrics);

// The rotate grip stands 84 screen units from the centre along the axis.
QPointF symmetryRotateHandlePosition(QPointF centre, double angle, double scale);
// The centre grip wins when both are in reach.
std::optional<SymmetryHandleType> hitTestSymmetryHandle(QPointF centre, QPointF point, double angle,
                                                        double scale);

}  // namespace orv
