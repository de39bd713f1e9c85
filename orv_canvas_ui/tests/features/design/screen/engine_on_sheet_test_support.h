#pragma once

// The real in-process engine under an editor state, for the GPU road's gl tests: a 40 x 30
// sheet drawn at 80 x 60 native pixels, its frames driven by hand.

#include <QPointF>
#include <memory>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_metal_canvas/src/binary_messenger.h"
#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "orv_metal_canvas/src/metal_canvas_stroke_batcher.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui::testing {

// Routes the engine's channel to `host` and gives the state its canvas, geometry and
// batcher. The caller sets the asset root and skips when there is no OpenGL 3.3.
inline void mountEngineOnSheet(DesignScreenState& state, FrameScheduler& frames,
                               std::shared_ptr<metal::BinaryMessenger> host) {
  metal::MetalCanvasController::usaNativoInterno(std::move(host));
  state._sheetPaintSize = QSizeF(40, 30);
  state._metalGeometry = std::make_shared<const metal::MetalCanvasGeometry>(40, 30, 1);
  state._metalCanvas = std::make_shared<metal::MetalCanvasController>();
  state._metalBatcher = std::make_shared<metal::MetalCanvasStrokeBatcher>(state._metalCanvas, frames);
  state._metalCanvas->initialize(80, 60);
}

// A straight stroke of nine points from one sheet point to another, at the ink's full
// strength however far apart its points lie (no speed opacity).
inline DrawStrokePtr tratto(QPointF from, QPointF to, quint32 colour = 0xFF2040C0, double width = 2) {
  auto s = std::make_shared<DrawStroke>();
  s->color = colour;
  s->width = width;
  s->penSpeedOpacity = false;
  for (int i = 0; i <= 8; ++i) s->points.emplace_back(from + (to - from) * (i / 8.0), 1.0);
  return s;
}

inline void unmountEngine(DesignScreenState& state) {
  if (state._metalCanvas) state._metalCanvas->dispose();
  metal::MetalCanvasController::usaNativoInterno(nullptr);
}

}  // namespace orv::ui::testing
