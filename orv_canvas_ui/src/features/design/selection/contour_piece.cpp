#include "orv_canvas_ui/src/features/design/selection/contour_piece.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

// Rows drawn at a time. The painter keeps an antialiased clip as spans for every row of
// its device; over a whole 4096 x 4096 piece that list alone passes half a megabyte.
constexpr int kContourBandRows = 64;

bool sharesArea(const QRectF& a, const QRectF& b) {
  const QRectF both = a.intersected(b);
  return both.width() > 0 && both.height() > 0;
}

}  // namespace

double contourPieceScale(const QRectF& bounds, int maxSide) {
  const double larger = std::max(bounds.width(), bounds.height());
  if (!(larger > maxSide)) return 1.0;
  return double(maxSide) / larger;
}

QSize contourPiecePixels(const QRectF& bounds, int maxSide) {
  const double s = contourPieceScale(bounds, maxSide);
  const auto side = [maxSide, s](double length) {
    const double pixels = std::ceil(length * s);
    if (!(pixels >= 1)) return 1;
    return static_cast<int>(std::min(pixels, double(maxSide)));
  };
  return QSize(side(bounds.width()), side(bounds.height()));
}

void _compositeImageElementForMerge(Canvas& canvas, const ImageElement& element) {
  if (!element.image || element.image->isNull()) return;
  canvas.save();
  canvas.translate(element.position.x() + element.size.width() / 2,
                   element.position.y() + element.size.height() / 2);
  if (element.rotation != 0) canvas.rotate(element.rotation);
  canvas.scale(element.flipX ? -1 : 1, element.flipY ? -1 : 1);
  CanvasPaint paint = CanvasPaint::layer(std::clamp(element.opacity, 0.0, 1.0));
  paint.filterQuality = CanvasFilterQuality::high;
  const QSizeF size = element.size;
  canvas.drawImageRect(*element.image, QRectF(QPointF(0, 0), element.image->size()),
                       QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), paint);
  canvas.restore();
}

QImage renderContourPiece(const QPainterPath& contour, const QImage& layerBitmap, double rasterScale,
                          const std::vector<ImageElementPtr>& images) {
  const QRectF b = contour.boundingRect();
  if (!(b.width() >= 2) || !(b.height() >= 2)) return QImage();
  const double s = contourPieceScale(b, kContourPieceMaxSide);
  const QSize pixels = contourPiecePixels(b, kContourPieceMaxSide);
  QImage piece(pixels, QImage::Format_ARGB32_Premultiplied);
  if (piece.isNull()) return QImage();
  piece.fill(Qt::transparent);
  QTransform toPiece;
  toPiece.scale(s, s);
  toPiece.translate(-b.left(), -b.top());
  // The contour's outline on the piece, flattened and cut to it once; each band clips by
  // this same outline. Only antialiased edge pixels may come out a few steps off a single
  // pass over the whole piece.
  QPainterPath whole;
  whole.addRect(QRectF(QPointF(0, 0), QSizeF(piece.size())));
  const QPainterPath outline = whole.intersected(toPiece.map(contour));
  for (int top = 0; top < piece.height(); top += kContourBandRows) {
    // Rows of the piece itself, written in place.
    QImage band(piece.scanLine(top), piece.width(), std::min(kContourBandRows, piece.height() - top),
                piece.bytesPerLine(), piece.format());
    QPainterCanvas canvas(band);
    canvas.clipPath(outline.translated(0, -top), true);
    canvas.translate(0, -top);
    canvas.scale(s, s);
    canvas.translate(-b.left(), -b.top());
    if (!layerBitmap.isNull() && rasterScale > 0) {
      // Only the part of the bitmap that exists is read; the rest of B stays clear.
      const QRectF source =
          QRectF(b.topLeft() * rasterScale, b.size() * rasterScale).intersected(QRectF(layerBitmap.rect()));
      if (!source.isEmpty()) {
        const QRectF target(source.topLeft() / rasterScale, source.size() / rasterScale);
        CanvasPaint paint = CanvasPaint::layer(1);
        paint.filterQuality = CanvasFilterQuality::high;
        canvas.drawImageRect(layerBitmap, source, target, paint);
      }
    }
    for (const ImageElementPtr& image : images) {
      if (image && image->image && !image->image->isNull() && sharesArea(image->rect(), b))
        _compositeImageElementForMerge(canvas, *image);
    }
  }
  return piece;
}

QImage renderContourMerge(const QRectF& area, const ImageElement& base, const ImageElement& piece) {
  const double s = contourPieceScale(area, kContourMergeMaxSide);
  QImage merged(contourPiecePixels(area, kContourMergeMaxSide), QImage::Format_ARGB32_Premultiplied);
  if (merged.isNull()) return QImage();
  merged.fill(Qt::transparent);
  {
    QPainterCanvas canvas(merged);
    canvas.scale(s, s);
    canvas.translate(-area.left(), -area.top());
    _compositeImageElementForMerge(canvas, base);
    _compositeImageElementForMerge(canvas, piece);
  }
  return merged;
}

}  // namespace orv::ui
