#include "orv_canvas_ui/src/features/design/stencil/stencil_print_tiles.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_design_core/src/design_raster_tools.h"

namespace orv::ui {
namespace {

constexpr int kMaxTiles = 12;

std::optional<QImage> decodePng(const QByteArray& png) {
  QImage image;
  if (png.isEmpty() || !image.loadFromData(png, "PNG") || image.isNull()) return std::nullopt;
  return image;
}

// The luminance weights of each byte value, so the pixel loop only adds.
struct LumaTables {
  std::array<double, 256> r{};
  std::array<double, 256> g{};
  std::array<double, 256> b{};
  LumaTables() {
    for (int v = 0; v < 256; ++v) {
      r[v] = 0.299 * v;
      g[v] = 0.587 * v;
      b[v] = 0.114 * v;
    }
  }
};

}  // namespace

int stencilThresholdByte(double threshold) {
  const double t = std::isnan(threshold) ? 0.45 : std::clamp(threshold, 0.05, 0.95);
  return static_cast<int>(std::round(t * 255));
}

std::optional<QImage> stencilRaster(const QImage& image, double threshold) {
  if (image.width() < 1 || image.height() < 1) return std::nullopt;
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  if (rgba.isNull()) return std::nullopt;
  static const LumaTables luma;
  const double cut = stencilThresholdByte(threshold);
  QImage out(rgba.size(), QImage::Format_RGBA8888);
  if (out.isNull()) return std::nullopt;
  for (int y = 0; y < rgba.height(); ++y) {
    const uchar* in = rgba.constScanLine(y);
    uchar* row = out.scanLine(y);
    for (int x = 0; x < rgba.width(); ++x, in += 4, row += 4) {
      const int a = in[3];
      bool white = a < 16;
      if (!white) {
        const double y8 = std::round((luma.r[in[0]] + luma.g[in[1]] + luma.b[in[2]]) * (a / 255.0));
        white = y8 >= cut;
      }
      const uchar v = white ? 255 : 0;
      row[0] = v;
      row[1] = v;
      row[2] = v;
      row[3] = 255;
    }
  }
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
      {
        QPainter painter(&tile);
        painter.drawImage(QPoint(0, 0), *source, QRect(c * tileW, r * tileH, tileW, tileH));
      }
      if (stencil) {
        std::optional<QImage> raster = stencilRaster(tile, threshold);
        if (!raster) return std::nullopt;
        tile = raster->convertToFormat(QImage::Format_ARGB32_Premultiplied);
      }
      drawRegistrationMarks(tile);
      std::optional<QByteArray> bytes = uiImageToPngBytes(tile);
      if (!bytes || bytes->isEmpty()) return std::nullopt;
      tiles.push_back(StencilTilePng{std::move(*bytes)});
    }
  }
  return tiles;
}

}  // namespace orv::ui
