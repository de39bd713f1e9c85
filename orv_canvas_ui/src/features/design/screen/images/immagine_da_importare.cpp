#include "orv_canvas_ui/src/features/design/screen/images/immagine_da_importare.h"

#include <QBuffer>
#include <QImageReader>
#include <cstdint>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {

namespace {

std::uint8_t at(const QByteArray& b, qsizetype i) {
  return std::uint8_t(b[i]);
}

bool isJpeg(const QByteArray& b) {
  return b.size() >= 3 && at(b, 0) == 0xFF && at(b, 1) == 0xD8 && at(b, 2) == 0xFF;
}

bool isPng(const QByteArray& b) {
  return b.startsWith(QByteArray::fromRawData("\x89PNG\r\n\x1a\n", 8));
}

// Walks the markers from the start of image to its end: segments by their lengths, the
// entropy-coded data after a start of scan up to the next marker that is not a restart.
bool jpegReachesItsEnd(const QByteArray& b) {
  qsizetype i = 2;
  const qsizetype n = b.size();
  while (i + 1 < n) {
    if (at(b, i) != 0xFF) return false;
    const std::uint8_t marker = at(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD9) return true;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    if (i + 3 >= n) return false;
    const qsizetype length = (qsizetype(at(b, i + 2)) << 8) | at(b, i + 3);
    if (length < 2) return false;
    i += 2 + length;
    if (marker != 0xDA) continue;
    // Entropy-coded data: a 0xFF is followed by a stuffed zero or a restart inside it.
    while (i + 1 < n) {
      if (at(b, i) == 0xFF && at(b, i + 1) != 0x00 && !(at(b, i + 1) >= 0xD0 && at(b, i + 1) <= 0xD7)) break;
      ++i;
    }
  }
  return false;
}

// Walks the chunks to the end chunk.
bool pngReachesItsEnd(const QByteArray& b) {
  qsizetype i = 8;
  while (i + 8 <= b.size()) {
    const qint64 length = (qint64(at(b, i)) << 24) | (qint64(at(b, i + 1)) << 16) |
                          (qint64(at(b, i + 2)) << 8) | qint64(at(b, i + 3));
    const QByteArray type = b.mid(i + 4, 4);
    const qint64 next = qint64(i) + 12 + length;
    if (next > b.size()) return false;
    if (type == "IEND") return true;
    i = qsizetype(next);
  }
  return false;
}

}  // namespace

std::optional<DifettoImmagine> difettoDellImmagine(const QByteArray& bytes) {
  if (bytes.isEmpty())
    return DifettoImmagine{QStringLiteral("image_empty"), QStringLiteral("the file is empty")};
  const DifettoImmagine cut{QStringLiteral("image_damaged"),
                            QStringLiteral("the picture is cut short or corrupt")};
  if (isJpeg(bytes) && !jpegReachesItsEnd(bytes)) return cut;
  if (isPng(bytes) && !pngReachesItsEnd(bytes)) return cut;
  return std::nullopt;
}

QImage decodificaPerImportare(const QByteArray& bytes, DeviceExportTier tier) {
  if (const std::optional<DifettoImmagine> wrong = difettoDellImmagine(bytes))
    throw CanvasApiException(wrong->codice, wrong->motivo);
  try {
    return decodeImageForTier(bytes, tier);
  } catch (const ImageDecodeError& error) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const double megabytes = double(size.width()) * size.height() * 4 / (1024.0 * 1024.0);
    const bool tooLarge =
        size.isValid() && reader.allocationLimit() > 0 && megabytes > reader.allocationLimit();
    const QString words = QString::fromStdString(error.what());
    if (tooLarge)
      throw CanvasApiException(
          QStringLiteral("image_too_large"),
          QStringLiteral("the picture is too large to open (%1 x %2)").arg(size.width()).arg(size.height()));
    throw CanvasApiException(QStringLiteral("image_unreadable"),
                             QStringLiteral("the file is not a readable picture (%1)").arg(words));
  }
}

}  // namespace orv::ui
