#include "orv_canvas_ui/src/api/ai_upload_image.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>

#include "platform/src/logger.h"

namespace orv::ui {
namespace {

bool isPng(const QByteArray& bytes) {
  return bytes.size() > 15 && bytes.startsWith("\x89PNG");
}

QByteArray encoded(const QImage& image, const char* format, int quality) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) return {};
  return out;
}

}  // namespace

QByteArray AiUploadImage::perInvio(const QByteArray& bytes, const QString& tag) {
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes)) return bytes;
  const int longer = std::max(image.width(), image.height());
  const bool reduce = longer > kLongSide;
  if (reduce) {
    const double f = double(kLongSide) / longer;
    image = image.scaled(std::max(1, int(std::lround(image.width() * f))),
                         std::max(1, int(std::lround(image.height() * f))), Qt::IgnoreAspectRatio,
                         Qt::SmoothTransformation);
  }
  QByteArray prepared = isPng(bytes) ? encoded(image, "PNG", -1) : encoded(image, "JPEG", 90);
  if (isPng(bytes) && prepared.size() > kTransportCeiling) {
    if (QByteArray jpeg = encoded(image, "JPEG", 90); !jpeg.isEmpty()) prepared = std::move(jpeg);
  }
  if (prepared.isEmpty()) return bytes;
  if (prepared.size() < bytes.size()) return prepared;
  if (reduce && prepared.size() <= kTransportCeiling) {
    Logger::instance().print(
        QStringLiteral("ai_upload[%1]: pixel scesi, byte cresciuti (%2 B → %3 B) ma sotto il "
                       "tetto: parte il ridimensionato")
            .arg(tag)
            .arg(bytes.size())
            .arg(prepared.size()));
    return prepared;
  }
  return bytes;
}

QString AiUploadImage::base64PerInvio(const QByteArray& bytes, const QString& tag) {
  return QString::fromLatin1(perInvio(bytes, tag).toBase64());
}

}  // namespace orv::ui
