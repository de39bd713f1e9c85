#include "platform/src/scaled_image.h"

#include <webp/decode.h>

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <vector>

#include "platform/src/plane_shrink.h"

namespace orv {

namespace {

bool isWebp(const QByteArray& bytes) {
  return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
}

// Shrunk to half or less, the picture averages away what the deblocking filter and the
// smooth chroma upsampling would mend (4 × 4 block edges, chroma steps of 2 pixels).
bool shrinksToHalfOrLess(const WebPBitstreamFeatures& picture, QSize size) {
  return 2 * size.width() <= picture.width && 2 * size.height() <= picture.height;
}

// Whether the whole picture, decoded, stays within what QImageReader allocates for one
// image (the road every other picture takes): a header can claim 16383 × 16383 in a few
// bytes, and past the limit only libwebp's scaled decode, whose buffers follow the result's
// size and the picture's width, is used.
bool wholeFitsTheReadersLimit(const WebPBitstreamFeatures& picture) {
  const int limitMiB = QImageReader::allocationLimit();
  return limitMiB <= 0 || 4.0 * picture.width * picture.height <= double(limitMiB) * 1024 * 1024;
}

// Decodes straight into `image`, premultiplied channels laid out as QImage keeps ARGB32
// words in memory.
bool decodeInto(QImage& image, const uint8_t* data, size_t length, WebPDecoderConfig& config) {
  config.output.colorspace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_bgrA : MODE_Argb;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.bits();
  config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
  config.output.u.RGBA.size = static_cast<size_t>(image.sizeInBytes());
  const VP8StatusCode status = WebPDecode(data, length, &config);
  WebPFreeDecBuffer(&config.output);
  return status == VP8_STATUS_OK;
}

// An opaque lossy picture: its planes decoded whole without the deblocking filter, shrunk
// one by one (the chroma planes at their half resolution over the same picture) and only
// then turned into RGB. libwebp's scaled decode would keep the chroma at half the result's
// resolution, and its rescaler costs more than the box sums of an exact ratio.
QImage webpThroughPlanes(const uint8_t* data, size_t length, WebPDecoderConfig& config, QSize size) {
  config.options.bypass_filtering = 1;
  config.output.colorspace = MODE_YUV;
  if (WebPDecode(data, length, &config) != VP8_STATUS_OK) {
    WebPFreeDecBuffer(&config.output);
    return {};
  }
  const WebPYUVABuffer& planes = config.output.u.YUVA;
  const QSize picture(config.output.width, config.output.height);
  const QSize chroma((picture.width() + 1) / 2, (picture.height() + 1) / 2);
  const int w = size.width();
  std::vector<uint8_t> y(std::size_t(w) * std::size_t(size.height()));
  std::vector<uint8_t> u(y.size());
  std::vector<uint8_t> v(y.size());
  const bool shrunk =
      shrinkPlaneByArea({planes.y, planes.y_stride, picture, picture, 1}, y.data(), w, size) &&
      shrinkPlaneByArea({planes.u, planes.u_stride, chroma, picture, 2}, u.data(), w, size) &&
      shrinkPlaneByArea({planes.v, planes.v_stride, chroma, picture, 2}, v.data(), w, size);
  WebPFreeDecBuffer(&config.output);
  if (!shrunk) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  for (int row = 0; row < size.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
    const std::size_t at = std::size_t(row) * std::size_t(w);
    for (int x = 0; x < w; ++x)
      line[x] = rgbOfYuv(y[at + std::size_t(x)], u[at + std::size_t(x)], v[at + std::size_t(x)]);
  }
  return image;
}

// Any other picture shrunk to half or less: decoded whole to premultiplied channels, each
// channel shrunk by area. Averaged premultiplied, a colour counts as much as it is opaque,
// so a transparent pixel's colour never bleeds into an edge; libwebp's rescaler averages
// the colours first and multiplies by the alpha after.
QImage webpThroughChannels(const uint8_t* data, size_t length, WebPDecoderConfig& config, QSize size) {
  const QSize picture(config.input.width, config.input.height);
  QImage whole(picture, QImage::Format_ARGB32_Premultiplied);
  if (whole.isNull()) return {};
  config.options.bypass_filtering = 1;
  config.options.no_fancy_upsampling = 1;
  if (!decodeInto(whole, data, length, config)) return {};
  const std::size_t n = std::size_t(size.width()) * std::size_t(size.height());
  std::vector<uint8_t> channels(4 * n);
  const int stride = int(whole.bytesPerLine());
  for (int c = 0; c < 4; ++c) {
    if (!shrinkPlaneByArea({whole.constBits() + c, stride, picture, picture, 1, 4}, channels.data() + c * n,
                           size.width(), size))
      return {};
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  for (int row = 0; row < size.height(); ++row) {
    uchar* line = image.scanLine(row);
    const std::size_t at = std::size_t(row) * std::size_t(size.width());
    for (int x = 0; x < size.width(); ++x)
      for (int c = 0; c < 4; ++c) line[4 * x + c] = channels[std::size_t(c) * n + at + std::size_t(x)];
  }
  return image;
}

QImage webpScaled(const QByteArray& bytes, QSize size) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return {};
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  const auto length = static_cast<size_t>(bytes.size());
  if (WebPGetFeatures(data, length, &config.input) != VP8_STATUS_OK) return {};
  if (shrinksToHalfOrLess(config.input, size) && wholeFitsTheReadersLimit(config.input)) {
    // 1: lossy. A lossless picture's planes would be made by the decoder from its RGB, and a
    // picture with alpha needs its colours weighted by it.
    const bool opaqueLossy = config.input.format == 1 && !config.input.has_alpha;
    return opaqueLossy ? webpThroughPlanes(data, length, config, size)
                       : webpThroughChannels(data, length, config, size);
  }
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return {};
  config.options.use_scaling = 1;
  config.options.scaled_width = size.width();
  config.options.scaled_height = size.height();
  return decodeInto(image, data, length, config) ? image : QImage();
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
