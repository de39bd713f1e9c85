#pragma once

// Image elements on the painter's canvas: opacity and blend, rotation and flips, the
// sheet clip, and live warps through a quad or a deformation grid.

#include <optional>

#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/surface/canvas.h"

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
  // The pixels to draw: the painter's pixel preview for this image when it holds one, else
  // the image's own decoded pixels; none while unloaded.
  std::optional<QImage> _pixelsOf(const ImageElement& image) const;
  // The first image with this id, bottom layer first and each layer's images in order.
  ImageElementPtr _findImage(const QString& id) const;
  // Whether the image lies wholly off the sheet (0, 0) to size, touching edges included;
  // never on a canvas 4 wide or less.
  static bool _fuoriDalFoglio(const ImageElement& image, QSizeF size);

 private:
  const DesignCanvasPainter& painter_;
};

}  // namespace orv
