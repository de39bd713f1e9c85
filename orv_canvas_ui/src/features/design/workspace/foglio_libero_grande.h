#pragma once

// The large free sheet: a free-canvas sheet grows to cover a fixed square of the scene, and
// its content shifts by as much as its origin moved, so nothing moves on screen.

#include <QPointF>
#include <QRectF>

#include "orv_design_core/src/model/design_canvas_sheet.h"
#include "orv_design_core/src/model/design_layer.h"

namespace orv::ui {

// (-9600, -9600) to (16000, 16000), in scene units.
QRectF kFoglioLiberoRettangolo();
// Adds the shift to every stroke point, needle hit, text and image position of the layer,
// in place; the objects keep their identity.
void spostaContenutoLayer(DesignLayer& layer, QPointF shift);
// The same sheet object when it is no free canvas or already holds the square; else a copy
// at the smallest rectangle holding both, its layers' content shifted in place. A free
// canvas without a frame counts as 6400 × 6400 at its origin.
DesignCanvasSheetPtr allargaFoglioLibero(const DesignCanvasSheetPtr& sheet);

}  // namespace orv::ui
