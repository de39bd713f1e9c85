#include "orv_design_core/src/canvas/canvas_render_images.h"

#include <algorithm>
#include <cmath>

#include "orv_design_core/src/canvas/geometry/griglia_deformazione_disegno.h"

namespace orv {

namespace {

bool overlapsStrictly(const QRectF& a, const QRectF& b) {
  return !(a.right() <= b.left() || b.right() <= a.left() || a.bottom() <= b.top() || b.bottom() <= a.top());
}

}  // namespace

bool CanvasRenderImages::_skipImage(const ImageElement& image) const {
  return painter_.inputs().excludeReferenceContent && image.role == ImageElementRole::reference;
}

std::optional<QImage> CanvasRenderImages::_pixelsOf(const ImageElement& image) const {
  if (const auto& preview = painter_.inputs().pixelPreview) {
    if (std::optional<QImage> shown = preview->imageFor(image.id)) {
      if (!shown->isNull()) return shown;
    }
  }
  if (image.image && !image.image->isNull()) return image.image;
  return std::nullopt;
}

ImageElementPtr CanvasRenderImages::_findImage(const QString& id) const {
  for (const DesignLayerPtr& layer : painter_.layers()) {
    if (!layer) continue;
    for (const ImageElementPtr& image : layer->images) {
      if (image && image->id == id) return image;
    }
  }
  return nullptr;
}

bool CanvasRenderImages::_fuoriDalFoglio(const ImageElement& image, QSizeF size) {
  if (size.width() <= 4) return false;
  return !overlapsStrictly(image.rect(), QRectF(QPointF(0, 0), size));
}

void CanvasRenderImages::_drawImage(Canvas& canvas, const ImageElement& image, double opacityFactor,
                                    ImageBlendMode layerBlend, bool senzaTaglioAlFoglio) const {
  if (_skipImage(image)) return;
  const std::optional<QImage> shown = _pixelsOf(image);
  if (!shown) return;
  const QImage& pixels = *shown;
  const DesignCanvasPainterInputs& in = painter_.inputs();
  CanvasPaint paint = CanvasPaint::layer(std::clamp(image.opacity * opacityFactor, 0.0, 1.0));
  paint.antiAlias = true;
  paint.filterQuality = CanvasFilterQuality::high;
  paint.blendMode =
      canvasBlendModeFor(image.blendMode != ImageBlendMode::normal ? image.blendMode : layerBlend);

  const std::optional<QRectF>& sheet = painter_._sheetClip();
  const QRectF rect = image.rect();
  const bool clip =
      sheet && !senzaTaglioAlFoglio && in.selectedImageId != image.id && overlapsStrictly(rect, *sheet);
  CanvasAutoRestore restore(canvas);
  if (clip) {
    canvas.save();
    canvas.clipRect(*sheet, true);
  }
  const bool warped = in.warpPreviewImageId == image.id;
  if (warped && in.warpPreviewGriglia) {
    _drawImmagineSullaGriglia(canvas, image, *in.warpPreviewGriglia, paint, pixels);
    return;
  }
  if (warped && in.warpPreviewQuad && in.warpPreviewQuad->isUsable()) {
    _drawWarpedImage(canvas, image, *in.warpPreviewQuad, paint, pixels);
    return;
  }
  canvas.save();
  canvas.translate(rect.center().x(), rect.center().y());
  if (image.rotation != 0) canvas.rotate(image.rotation);
  canvas.scale(image.flipX ? -1 : 1, image.flipY ? -1 : 1);
  const QSizeF size = image.size;
  canvas.drawImageRect(pixels, QRectF(pixels.rect()),
                       QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), paint);
}

ImageWarpQuad CanvasRenderImages::_warpQuadWithFlips(const ImageWarpQuad& quad, const ImageElement& image) {
  ImageWarpQuad q = quad;
  if (image.flipX) q = ImageWarpQuad(q.topRight(), q.topLeft(), q.bottomLeft(), q.bottomRight());
  if (image.flipY) q = ImageWarpQuad(q.bottomLeft(), q.bottomRight(), q.topRight(), q.topLeft());
  return q;
}

void CanvasRenderImages::_drawWarpedImage(Canvas& canvas, const ImageElement& image,
                                          const ImageWarpQuad& quad, const CanvasPaint& paint,
                                          const QImage& pixels) const {
  const CanvasVertices mesh = buildImageWarpVertices(_warpQuadWithFlips(quad, image), QSizeF(pixels.size()));
  canvas.drawVertices(mesh, pixels, paint);
}

void CanvasRenderImages::_drawImmagineSullaGriglia(Canvas& canvas, const ImageElement& image,
                                                   const GrigliaDeformazione& grid, const CanvasPaint& paint,
                                                   const QImage& pixels) const {
  const GrigliaDeformazione mirrored = grigliaConRibaltamento(grid, image.flipX, image.flipY);
  canvas.drawVertices(canvasVerticesDi(verticiGrigliaDeformazione(mirrored, QSizeF(pixels.size()))), pixels,
                      paint);
}

}  // namespace orv
