#include "orv_canvas_ui/src/features/design/stencil/stencil_print_tiles.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {
namespace {

constexpr int kMaxTiles = 12;

std::optional<QImage> decodePng(const QByteArray& png) {
  QImage image;
  if (png.isEmpty() || !image.loadFromData(png, "PNG") || image.isNull()) return std::nullopt;
  return image;
}

// One pixel of the raster: white for alpha below 16, else by its luminance weighted by its
// alpha, in whole thousandths, so rounding halves away from zero as
// round((0.299 R + 0.587 G + 0.114 B) x A / 255) >= T does, without a real number.
// At most 2 x 255000 x 255, within 32 bits.
inline quint32 stencilPixel(quint32 argb, quint32 doubledCut) {
  const quint32 a = argb >> 24;
  const quint32 lum = 299 * ((argb >> 16) & 0xFF) + 587 * ((argb >> 8) & 0xFF) + 114 * (argb & 0xFF);
  // Branch-free, so the row loop runs on vector lanes.
  const quint32 white = quint32(a < 16) | quint32(2 * lum * a >= doubledCut);
  return 0xFF000000u | ((0u - white) & 0x00FFFFFFu);
}

// One row of the raster in place. Where the processor has AVX2 the same loop runs on eight
// pixels at a time (the compiler makes both copies and picks one when the program starts);
// without it the 32-bit products cost several instructions a lane.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
__attribute__((target_clones("avx2", "default")))
#endif
void stencilRow(quint32* row, int w, quint32 doubledCut) {
  // Whole blocks of 8 first: a loop of known length is one the compiler vectorises.
  int x = 0;
  for (; x + 8 <= w; x += 8)
    for (int k = 0; k < 8; ++k) row[x + k] = stencilPixel(row[x + k], doubledCut);
  for (; x < w; ++x) row[x] = stencilPixel(row[x], doubledCut);
}

}  // namespace

int stencilTilePixelsPerMetre(int width, int height) {
  return static_cast<int>(std::lround(std::max(width, height) / 0.297));
}

int stencilThresholdByte(double threshold) {
  const double t = std::isnan(threshold) ? 0.45 : std::clamp(threshold, 0.05, 0.95);
  return static_cast<int>(std::round(t * 255));
}

bool stencilRasterInPlace(QImage& image, double threshold) {
  if (image.width() < 1 || image.height() < 1) return false;
  if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32) {
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return false;
  }
  // Y >= T with Y = round(lum / 1000 x A / 255): 2 x lum x A >= (2 T - 1) x 255000.
  const quint32 doubledCut = (2 * quint32(stencilThresholdByte(threshold)) - 1) * 255000;
  const int w = image.width();
  for (int y = 0; y < image.height(); ++y)
    stencilRow(reinterpret_cast<quint32*>(image.scanLine(y)), w, doubledCut);
  return true;
}

std::optional<QImage> stencilRaster(const QImage& image, double threshold) {
  QImage out = image.copy();
  if (!stencilRasterInPlace(out, threshold)) return std::nullopt;
  return out;
}

std::optional<QByteArray> rasterStencilPng(const QImage& image, double threshold) {
  const std::optional<QImage> raster = stencilRaster(image, threshold);
  if (!raster) return std::nullopt;
  std::optional<QByteArray> png = uiImageToPngBytes(*raster);
  if (!png || png->isEmpty()) return std::nullopt;
  return png;
}

void _righelloUnCentimetro(QPainter& painter, int height, double pxPerCm, double margin) {
  const double k = std::max(6.0, 0.18 * pxPerCm);
  const double x0 = 2 * margin;
  const double y = height - 2 * margin - k;
  painter.save();
  QPen pen(Qt::black, std::max(1.5, 0.03 * pxPerCm));
  painter.setPen(pen);
  painter.drawLine(QPointF(x0, y), QPointF(x0 + pxPerCm, y));
  painter.drawLine(QPointF(x0, y - k), QPointF(x0, y + k));
  painter.drawLine(QPointF(x0 + pxPerCm, y - k), QPointF(x0 + pxPerCm, y + k));
  QFont font = painter.font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::max(10.0, 0.35 * pxPerCm)))));
  painter.setFont(font);
  const double lineHeight = 2 * font.pixelSize();
  painter.drawText(QRectF(x0, y + k + 2, 3 * pxPerCm, lineHeight), Qt::AlignLeft | Qt::AlignTop,
                   QStringLiteral("1 cm"));
  painter.restore();
}

void drawRegistrationMarks(QImage& tile) {
  const int w = tile.width();
  const int h = tile.height();
  if (w < 1 || h < 1) return;
  const double length = std::max(12.0, std::round(0.02 * w));
  const double m = length + 4;
  QPainter painter(&tile);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 2));
  const auto mark = [&](QPointF corner, double dx, double dy) {
    painter.drawLine(corner, corner + QPointF(dx * length, 0));
    painter.drawLine(corner, corner + QPointF(0, dy * length));
  };
  mark(QPointF(m, m), 1, 1);
  mark(QPointF(w - m, m), -1, 1);
  mark(QPointF(m, h - m), 1, -1);
  mark(QPointF(w - m, h - m), -1, -1);
  _righelloUnCentimetro(painter, h, std::max(w, h) / 297.0 * 10, m);
}

std::optional<QByteArray> _drawRegistrationMarksOnPng(const QByteArray& png, int width, int height) {
  const std::optional<QImage> decoded = decodePng(png);
  if (!decoded || width < 1 || height < 1) return std::nullopt;
  QImage tile(width, height, QImage::Format_ARGB32_Premultiplied);
  tile.fill(Qt::transparent);
  {
    QPainter painter(&tile);
    painter.drawImage(0, 0, *decoded);
  }
  drawRegistrationMarks(tile);
  std::optional<QByteArray> out = uiImageToPngBytes(tile);
  if (!out || out->isEmpty()) return std::nullopt;
  return out;
}

std::optional<std::vector<StencilTilePng>> splitPngIntoA4TileGrid(const QByteArray& png, bool stencil,
                                                                  int cols, int rows, double threshold) {
  cols = std::clamp(cols, 1, kMaxTiles);
  rows = std::clamp(rows, 1, kMaxTiles);
  const std::optional<QImage> source = decodePng(png);
  if (!source) return std::nullopt;
  std::vector<StencilTilePng> tiles;
  if (source->width() < cols || source->height() < rows) return tiles;
  const int tileW = source->width() / cols;
  const int tileH = source->height() / rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      QImage tile(tileW, tileH, QImage::Format_ARGB32_Premultiplied);
      if (tile.isNull()) return std::nullopt;
      tile.fill(Qt::white);
      // Printed at its stored size the tile fills its sheet and the ruler measures 1 cm.
      tile.setDotsPerMeterX(stencilTilePixelsPerMetre(tileW, tileH));
      tile.setDotsPerMeterY(stencilTilePixelsPerMetre(tileW, tileH));
      {
        QPainter painter(&tile);
        painter.drawImage(QPoint(0, 0), *source, QRect(c * tileW, r * tileH, tileW, tileH));
      }
      if (stencil && !stencilRasterInPlace(tile, threshold)) return std::nullopt;
      drawRegistrationMarks(tile);
      std::optional<QByteArray> bytes = uiImageToPngBytes(tile);
      if (!bytes || bytes->isEmpty()) return std::nullopt;
      tiles.push_back(StencilTilePng{std::move(*bytes)});
    }
  }
  return tiles;
}

}  // namespace orv::ui
