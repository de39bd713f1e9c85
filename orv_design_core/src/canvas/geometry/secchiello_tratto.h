#pragma once

// The bucket fill stroke: closed contours written into a stroke's points (separators of
// pressure -1, an optional recolour header of pressures -2 or below), read back, and the
// even-odd path they make.

#include <QPainterPath>
#include <QPointF>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/painter_rules/ricolora.h"

namespace orv {

inline constexpr const char* kSecchielloBrushId = "stamp.secchiello";

bool isSecchielloStroke(const DrawStroke& stroke);
// The same test as a value, for "any stroke of a list" questions.
inline const std::function<bool(const DrawStroke&)> isSecchielloStrokePredicate = isSecchielloStroke;

// Contours of fewer than 3 positions are skipped; the header goes ahead of the first kept one.
std::vector<StrokePoint> puntiDelSecchiello(const std::vector<std::vector<QPointF>>& contours,
                                            const std::optional<Ricolora>& ricolora);
std::vector<std::vector<QPointF>> contorniDelSecchiello(const std::vector<StrokePoint>& points);
QPainterPath pathDelSecchiello(const DrawStroke& stroke);
std::optional<Ricolora> ricoloraDelSecchiello(const DrawStroke& stroke);

// The order the GPU engine composites a layer's strokes in: plain bucket fills first, newest
// lowest; then recolouring fills in document order; then every other stroke in document
// order. Without a bucket stroke the list comes back unchanged.
std::vector<DrawStrokePtr> ordineDelMotore(const std::vector<DrawStrokePtr>& strokes);

}  // namespace orv
