#pragma once

// The painter set up for a flat picture that leaves the editor (exports, thumbnails, the
// portfolio's previews): no paper grain, stamps composited flat as the GPU engine lays them,
// raster bakes drawn with real stamps, and the ink drawn by this painter, never left to the
// engine's view.

#include "orv_design_core/src/canvas/canvas_render_engine.h"

namespace orv {

DesignCanvasPainterInputs flatExportPainterInputs();

}  // namespace orv
