#include "orv_canvas_ui/src/features/design/records/workshop_inline_image.h"

#include <QBuffer>
#include <QByteArray>

namespace orv::ui {

WorkshopInlineImage encodeWorkshopInlineImage(const QImage& image) {
  WorkshopInlineImage out;
  if (image.isNull()) return out;
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || png.isEmpty()) return out;
  if (png.size() > kWorkshopInlineImageLimit) {
    out.tooLarge = true;
    return out;
  }
  out.base64 = QString::fromLatin1(png.toBase64());
  return out;
}

bool isOverWorkshopInlineLimit(const QString& base64) {
  const qint64 padding = base64.endsWith(QStringLiteral("==")) ? 2 : base64.endsWith('=') ? 1 : 0;
  return base64.size() / 4 * 3 - padding > kWorkshopInlineImageLimit;
}

std::optional<QImage> decodeWorkshopInlineImage(const QString& base64) {
  if (base64.isEmpty()) return std::nullopt;
  QImage image;
  if (!image.loadFromData(QByteArray::fromBase64(base64.toLatin1()))) return std::nullopt;
  return image;
}

}  // namespace orv::ui
