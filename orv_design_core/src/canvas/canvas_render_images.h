#pragma once

// Image elements on the painter's canvas: opacity and blend, rotation and flips, the
// sheet clip, and live warps through a quad or a deformation grid.

#include <optional>

#include "orv_design_core/src/canvas/canvas.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/image_element.h"

namespace orv {

class CanvasRenderImages {
 public:
  explicit CanvasRenderImages(const DesignCanvasPainter& painter) : painter_(painter) {}

  // opacityFactor multiplies the image's opacity; layerBlend applies when the image's own
  // blend is normal.
  void _drawImage(Canvas& canvas, const ImageElement& image, double opacityFactor,
                  ImageBlendMode layerBlend = ImageBlendMode::normal, bool senzaTaglioAlFoglio = false) const;
  void _drawWarpedImage(Canvas& canvas, const ImageElement& image, const ImageWarpQuad& quad,
                        const CanvasPaint& paint, const QImage& pixels) const;
  static ImageWarpQuad _warpQuadWithFlips(const ImageWarpQuad& quad, const ImageElement& image);
  void _drawImmagineSullaGriglia(Canvas& canvas, const ImageElement& image, const GrigliaDeformazione& grid,
                                 const CanvasPaint& paint, const QImage& pixels) const;
  // The painter's excludeReferenceContent leaves reference images out.
  bool _skipImage(const ImageElement& image) const;

 private:
  const DesignCanvasPainter& painter_;
};

}  // namespace orv
