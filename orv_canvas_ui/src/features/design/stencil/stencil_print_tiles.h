#pragma once

// A drawing's picture cut into print tiles, one a printed sheet: each tile optionally turned
// into a black-and-white stencil by a luminance threshold, and stamped with four corner
// registration marks and a one-centimetre ruler. Pure functions on copied data, for
// background workers.

#include <QByteArray>
#include <QImage>
#include <optional>
#include <vector>

class QPainter;

namespace orv::ui {

struct StencilTilePng {
  QByteArray bytes;
};

// The print resolution of a w x h tile, whose long side prints as the 297 mm of A4, in
// pixels per metre: 2048 px give 6896 (175 dpi).
int stencilTilePixelsPerMetre(int width, int height);

// The threshold a tile raster uses, from the stencil setting (clamped to 0.05 .. 0.95).
int stencilThresholdByte(double threshold);

// The picture cut into cols x rows equal tiles (each clamped to 1 .. 12), in reading order,
// on white, marked, each carrying its print resolution; the pixels past a whole tile at the right and bottom
// belong to no tile. Empty when the picture is smaller than the grid; nothing when it cannot be read or any
// tile cannot be made (a print with a sheet missing is no print).
std::optional<std::vector<StencilTilePng>> splitPngIntoA4TileGrid(const QByteArray& png, bool stencil,
                                                                  int cols, int rows, double threshold);

// The image in black and white: a pixel of alpha below 16 is white, any other black when its
// luminance (weighted by its alpha) is below the threshold, white otherwise. Opaque.
std::optional<QImage> stencilRaster(const QImage& image, double threshold);
// The same on the image's own pixels (made 32-bit ARGB first when they are not); false for
// an empty image.
bool stencilRasterInPlace(QImage& image, double threshold);
// The same as PNG; nothing for an empty image or when encoding fails.
std::optional<QByteArray> rasterStencilPng(const QImage& image, double threshold);

// Four corner marks of length max(12, 2 % of the width), inset by their length + 4, and the
// ruler, drawn on the tile, its long side taken as the 297 mm of A4.
void drawRegistrationMarks(QImage& tile);
// The same on PNG bytes of a w x h tile; nothing when they cannot be read or encoded.
std::optional<QByteArray> _drawRegistrationMarksOnPng(const QByteArray& png, int width, int height);
// A line of one centimetre (pxPerCm pixels) with end ticks and the label "1 cm" under it,
// near the bottom left corner of a picture `height` high.
void _righelloUnCentimetro(QPainter& painter, int height, double pxPerCm, double margin);

}  // namespace orv::ui
