#include "orv_canvas_ui/src/features/portfolio/downscale_png_bytes.h"

#include <QBuffer>
#include <QImage>

namespace orv::ui {

QByteArray downscalePngBytes(const QByteArray& png, int longSide) {
  QImage image;
  if (!image.loadFromData(png, "PNG") || std::max(image.width(), image.height()) <= longSide) return png;
  const QImage small = image.scaled(longSide, longSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!small.save(&buffer, "PNG")) return png;
  return out;
}

}  // namespace orv::ui
