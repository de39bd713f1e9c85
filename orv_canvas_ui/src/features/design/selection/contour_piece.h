#pragma once

// The pixels a finger contour takes out of a layer: the layer's bitmap and the images over
// it, as the sheet shows them, clipped to the contour. The picture is one pixel a scene
// unit, scaled down as a whole when the contour is larger than the piece may be, so the
// piece keeps the contour's scene size at any size.

#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <vector>

#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

inline constexpr int kContourPieceMaxSide = 4096;
inline constexpr int kContourMergeMaxSide = 8192;

// Pixels a scene unit for content of that scene size: 1, or less so the larger side fits.
double contourPieceScale(const QRectF& bounds, int maxSide);
// The picture's size: each side rounded up at that scale, kept within 1..maxSide.
QSize contourPiecePixels(const QRectF& bounds, int maxSide);

// One image element as the sheet shows it: moved, rotated, flipped and at its opacity.
// Nothing for an element whose pixels are not loaded.
void _compositeImageElementForMerge(Canvas& canvas, const ImageElement& element);

// The layer's bitmap (`rasterScale` pixels a scene unit; none when not above 0) and every
// loaded image overlapping the contour's bounds, in list order, inside the contour. A null
// image for a contour under 2 scene units either way.
QImage renderContourPiece(const QPainterPath& contour, const QImage& layerBitmap, double rasterScale,
                          const std::vector<ImageElementPtr>& images);

// The base, then the piece, as the sheet shows them, over `area` (the union of their turned
// bounds), at one pixel a scene unit or less so the larger side fits the merge's limit.
QImage renderContourMerge(const QRectF& area, const ImageElement& base, const ImageElement& piece);

}  // namespace orv::ui
