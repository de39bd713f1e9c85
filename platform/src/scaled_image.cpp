#include "platform/src/scaled_image.h"

#include <webp/decode.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace orv {

namespace {

bool isWebp(const QByteArray& bytes) {
  return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

QImage webpScaled(const QByteArray& bytes, QSize size) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return {};
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  const auto length = static_cast<size_t>(bytes.size());
  if (WebPGetFeatures(data, length, &config.input) != VP8_STATUS_OK) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  config.options.use_scaling = 1;
  config.options.scaled_width = size.width();
  config.options.scaled_height = size.height();
  // Shrunk to half or less, the picture averages away what the deblocking filter and the
  // smooth chroma upsampling would mend (4 × 4 block edges, chroma steps of 2 pixels):
  // decoding without them is most of the saving.
  if (2 * size.width() <= config.input.width && 2 * size.height() <= config.input.height) {
    config.options.bypass_filtering = 1;
    config.options.no_fancy_upsampling = 1;
  }
  // Premultiplied channels laid out as QImage keeps ARGB32 words in memory.
  config.output.colorspace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_bgrA : MODE_Argb;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.bits();
  config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
  config.output.u.RGBA.size = static_cast<size_t>(image.sizeInBytes());
  const VP8StatusCode status = WebPDecode(data, length, &config);
  WebPFreeDecBuffer(&config.output);
  return status == VP8_STATUS_OK ? image : QImage();
}

}  // namespace

QSize imageSizeOf(const QByteArray& bytes) {
  if (isWebp(bytes)) {
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()),
                     &width, &height))
      return {};
    return {width, height};
  }
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  return size.isValid() ? size : QSize();
}

QImage readImageScaled(const QByteArray& bytes, QSize size) {
  if (size.isEmpty()) return {};
  if (isWebp(bytes)) return webpScaled(bytes, size);
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  QImageReader reader(&buffer);
  reader.setScaledSize(size);
  return reader.read();
}

}  // namespace orv
