#pragma once

// Where the ink of a live stroke can have changed between two paints: the stroke as the
// last paint drew it and as it is now. A frame then paints again only those boxes.

#include <QRectF>
#include <optional>
#include <vector>

#include "orv_design_core/src/draw_stroke.h"

namespace orv {

// The scene boxes, under `anni` years of skin, outside which the live stroke `now` draws
// what `before` drew: around the pieces of either whose ink differs (needle hits, stamps,
// pieces of the pen's curve, of the eraser's path), each box holding all the reach of those
// pieces (size jitter, scatter, blur, width, turns); empty when nothing changed. None when
// that cannot be told from the two strokes: another brush or setting, a kind drawn from
// more than its points (smudge, bucket, measurement, wet paint picked up as it goes).
std::optional<std::vector<QRectF>> liveInkChange(const DrawStroke& before, const DrawStroke& now,
                                                 double anni);

}  // namespace orv
