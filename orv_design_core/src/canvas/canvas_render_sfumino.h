#pragma once

// Runs of a layer's strokes that smudge or recolour what was painted before them: drawn in
// document order into an off-screen image in device pixels, where each smudge and
// recolour acts on the paint so far, then laid onto the canvas as one image.

#include <QSizeF>
#include <vector>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv {

class CanvasRenderSfumino {
 public:
  // The largest side, in device pixels, of the off-screen image.
  static constexpr int kMaxSide = 8192;

  explicit CanvasRenderSfumino(const DesignCanvasPainter& painter) : painter_(painter) {}

  // Whether the strokes in [start, end) (clamped) hold a smudge stroke or a recolouring
  // bucket stroke, so the layer pass hands the range to _drawStrokesInFila.
  static bool _strokeRangeInFila(const std::vector<DrawStrokePtr>& strokes, int start, int end);
  static std::vector<DrawStrokePtr> _trattiInFila(const std::vector<DrawStrokePtr>& strokes, int start,
                                                  int end);

  // True when the strokes were drawn here (also when nothing needed drawing); false, with
  // nothing drawn, when the caller must draw them one by one: smudge strokes without the
  // engine's smudge program, a transform that cannot be inverted, or a visible sheet area
  // that is empty, not finite or above 8192 device pixels on a side.
  bool _drawStrokesInFila(Canvas& canvas, const std::vector<DrawStrokePtr>& strokes, QSizeF size) const;

 private:
  const DesignCanvasPainter& painter_;
};

}  // namespace orv
