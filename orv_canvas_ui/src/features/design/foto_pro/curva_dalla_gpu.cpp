#include "orv_canvas_ui/src/features/design/foto_pro/curva_dalla_gpu.h"

#include <QRgb>
#include <QSysInfo>
#include <cstring>

namespace orv::ui {

std::optional<QImage> immagineDaPixelGpu(const GpuLayerPixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.bgra.size() !=
          static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4)
    return std::nullopt;
  QImage out(pixels.width, pixels.height, QImage::Format_ARGB32_Premultiplied);
  const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
  for (int y = 0; y < pixels.height; ++y) {
    const std::uint8_t* from = pixels.bgra.data() + static_cast<std::size_t>(y) * row;
    uchar* to = out.scanLine(y);
    // Qt keeps a 32-bit ARGB pixel as one native word; on little-endian hosts its bytes
    // already run blue, green, red, alpha.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
      std::memcpy(to, from, row);
    } else {
      auto* word = reinterpret_cast<QRgb*>(to);
      for (int x = 0; x < pixels.width; ++x, from += 4) word[x] = qRgba(from[2], from[1], from[0], from[3]);
    }
  }
  return out;
}

std::optional<QImage> curvaDaPixelGpu(const GpuLayerPixels& pixels, QSizeF size,
                                      const std::function<void(QPainter&, QSizeF)>& paint) {
  std::optional<QImage> out = immagineDaPixelGpu(pixels);
  if (!out || size.isEmpty()) return std::nullopt;
  QPainter painter(&*out);
  painter.scale(out->width() / size.width(), out->height() / size.height());
  if (paint) paint(painter, size);
  painter.end();
  return out;
}

}  // namespace orv::ui
