#pragma once

// What the painter of a passive sheet takes from the sheet's kept ink: the images, how much
// of each layer they hold, where they lie, and the strokes they leave out past their window.

#include <QRectF>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"

namespace orv::ui {

// The window's rectangle for every layer the ink holds an image of; none without a window.
std::optional<std::map<QString, QRectF>> rettangoliDi(const InchiostroDelFoglio& ink);

// The layers reduced to the strokes and machine strokes with a point or hit outside the
// window grown by 2; texts and images are kept whole, the mask is left out. Without a window
// the layers as they are. The choice is kept per layer id in the ink's record, which lives
// only while its layer signature holds.
std::vector<DesignLayerPtr> fuoriDallaFinestra(InchiostroDelFoglio& ink,
                                               const std::vector<DesignLayerPtr>& layers);

// Hands the ink's images, cursors, rectangles and screen scale to a painter.
void conInchiostroDelFoglio(DesignCanvasPainterInputs& in, const InchiostroDelFoglio& ink);

}  // namespace orv::ui
