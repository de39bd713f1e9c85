#pragma once

// What a painter takes from a bake: the image of each layer's ink and how much of the
// layer it holds.

#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"

namespace orv::ui {

void conInchiostroCotto(DesignCanvasPainterInputs& in, const InchiostroCotto& baked);

}  // namespace orv::ui
