#include "platform/src/scaled_image.h"

#include <gtest/gtest.h>
#include <webp/decode.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace orv {
namespace {

// `width` × `height`: the left half red, the right half blue, so a swapped channel order or
// a mirrored read shows.
QByteArray picture(const char* format, int width = 400, int height = 200) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width / 2; ++x) image.setPixelColor(x, y, Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(100);
  EXPECT_TRUE(writer.write(image)) << format;
  return bytes;
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
         std::abs(a.blue() - b.blue()) <= 8 && a.alpha() == 255;
}

TEST(ScaledImage, WebpAndPngReadAtTheAskedSizeWithTheirColoursInPlace) {
  for (const char* format : {"webp", "png"}) {
    SCOPED_TRACE(format);
    const QByteArray bytes = picture(format);
    EXPECT_EQ(imageSizeOf(bytes), QSize(400, 200));
    for (const QSize size : {QSize(100, 50), QSize(37, 90), QSize(400, 200)}) {
      const QImage image = readImageScaled(bytes, size);
      ASSERT_EQ(image.size(), size);
      EXPECT_TRUE(near(image.pixelColor(size.width() / 8, size.height() / 2), Qt::red));
      EXPECT_TRUE(near(image.pixelColor(size.width() * 7 / 8, size.height() / 2), Qt::blue));
    }
  }
}

// A lossy 240 × 160 picture of soft colours: a gradient, blocks of colour and thin lines,
// optionally with its right third transparent.
QByteArray lossyPicture(bool alpha) {
  QImage image(240, 160, QImage::Format_ARGB32);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 240; ++x) {
      QColor c(40 + x * 3 / 4, 60 + y, 200 - x / 2);
      if ((x / 24 + y / 24) % 3 == 0) c = QColor(190, 70, 90);
      if (y % 17 == 0) c = QColor(30, 40, 50);
      if (alpha && x >= 160) c = QColor(0, 0, 0, 0);
      image.setPixelColor(x, y, c);
    }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "webp");
  writer.setQuality(90);
  EXPECT_TRUE(writer.write(image));
  WebPBitstreamFeatures features;
  EXPECT_EQ(
      WebPGetFeatures(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), &features),
      VP8_STATUS_OK);
  EXPECT_EQ(features.format, 1) << "not lossy";
  EXPECT_EQ(features.has_alpha != 0, alpha);
  return bytes;
}

// libwebp's own full decode, without the deblocking filter and the smooth chroma
// upsampling: the pixels a shrunk read averages.
QImage fullDecode(const QByteArray& bytes, WEBP_CSP_MODE mode, WebPDecoderConfig& config) {
  WebPInitDecoderConfig(&config);
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
  WebPGetFeatures(data, size_t(bytes.size()), &config.input);
  config.options.bypass_filtering = 1;
  config.options.no_fancy_upsampling = 1;
  config.output.colorspace = mode;
  EXPECT_EQ(WebPDecode(data, size_t(bytes.size()), &config), VP8_STATUS_OK);
  if (mode != MODE_RGBA) return {};
  const WebPRGBABuffer& rgba = config.output.u.RGBA;
  QImage image(rgba.rgba, config.output.width, config.output.height, rgba.stride, QImage::Format_RGBA8888);
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(ScaledImage, YuvSamplesTurnIntoTheColoursLibwebpGivesThem) {
  const QByteArray bytes = lossyPicture(false);
  WebPDecoderConfig rgba;
  const QImage colours = fullDecode(bytes, MODE_RGBA, rgba);
  WebPDecoderConfig yuv;
  fullDecode(bytes, MODE_YUV, yuv);
  const WebPYUVABuffer& p = yuv.output.u.YUVA;
  int differ = 0;
  for (int y = 0; y < colours.height(); ++y)
    for (int x = 0; x < colours.width(); ++x) {
      const QRgb ours =
          rgbOfYuv(p.y[y * p.y_stride + x], p.u[y / 2 * p.u_stride + x / 2], p.v[y / 2 * p.v_stride + x / 2]);
      differ += ours != colours.pixel(x, y);
    }
  EXPECT_EQ(differ, 0);
  // The ends of the range clip instead of wrapping.
  EXPECT_EQ(rgbOfYuv(0, 128, 128), 0xFF000000u);
  EXPECT_EQ(rgbOfYuv(255, 128, 128), 0xFFFFFFFFu);
  WebPFreeDecBuffer(&rgba.output);
  WebPFreeDecBuffer(&yuv.output);
}

using Channels = std::array<double, 4>;

// The largest channel difference between a shrunk read and the mean of `colour` over each
// result pixel's area, worked out pixel by pixel in doubles and clipped to 0..255 at the end.
template <typename Colour>
int largestDifferenceFromTheMean(const QImage& shrunk, QSize picture, Colour colour) {
  const double sx = double(picture.width()) / shrunk.width();
  const double sy = double(picture.height()) / shrunk.height();
  int largest = 0;
  for (int i = 0; i < shrunk.height(); ++i)
    for (int j = 0; j < shrunk.width(); ++j) {
      Channels sum{};
      double area = 0;
      for (int y = int(i * sy); y < int(std::ceil((i + 1) * sy)); ++y)
        for (int x = int(j * sx); x < int(std::ceil((j + 1) * sx)); ++x) {
          const double w = (std::min(x + 1.0, (j + 1) * sx) - std::max(double(x), j * sx)) *
                           (std::min(y + 1.0, (i + 1) * sy) - std::max(double(y), i * sy));
          const Channels c = colour(x, y);
          for (int k = 0; k < 4; ++k) sum[std::size_t(k)] += w * c[std::size_t(k)];
          area += w;
        }
      const QRgb got = shrunk.pixel(j, i);
      const int channels[4] = {qRed(got), qGreen(got), qBlue(got), qAlpha(got)};
      for (int k = 0; k < 4; ++k) {
        const double mean = std::clamp(sum[std::size_t(k)] / area, 0.0, 255.0);
        largest = std::max(largest, int(std::lround(std::abs(channels[k] - mean))));
      }
    }
  return largest;
}

// The 240 × 160 picture read at exact boxes of 4 and 2 and at ratios of 240 / 70 and
// 160 / 33, each read with its largest difference from the mean of `colour`.
template <typename Colour>
std::vector<std::pair<QImage, int>> readsBesideTheirMeans(const QByteArray& bytes, Colour colour) {
  std::vector<std::pair<QImage, int>> reads;
  for (const QSize size : {QSize(60, 40), QSize(120, 80), QSize(70, 33)}) {
    const QImage shrunk = readImageScaled(bytes, size);
    EXPECT_EQ(shrunk.format(), QImage::Format_ARGB32_Premultiplied);
    const bool read = shrunk.size() == size;
    EXPECT_TRUE(read) << size.width() << "x" << size.height();
    reads.emplace_back(shrunk, read ? largestDifferenceFromTheMean(shrunk, QSize(240, 160), colour) : 255);
  }
  return reads;
}

TEST(ScaledImage, ALossyWebpShrunkIsTheMeanOfItsFullDecodeWithOrWithoutAlpha) {
  {
    // The mean of the planes' colours before they clip, BT.601 studio range: shrinking the
    // planes first and turning only the result into RGB gives this.
    const QByteArray bytes = lossyPicture(false);
    WebPDecoderConfig config;
    fullDecode(bytes, MODE_YUV, config);
    const WebPYUVABuffer& p = config.output.u.YUVA;
    const auto colour = [&](int x, int y) {
      const double l = 1.164 * (p.y[y * p.y_stride + x] - 16);
      const double u = p.u[y / 2 * p.u_stride + x / 2] - 128;
      const double v = p.v[y / 2 * p.v_stride + x / 2] - 128;
      return Channels{l + 1.596 * v, l - 0.391 * u - 0.813 * v, l + 2.018 * u, 255};
    };
    // Each plane's mean is rounded before the colour turn: up to about 2 off.
    for (const auto& [shrunk, difference] : readsBesideTheirMeans(bytes, colour))
      EXPECT_LE(difference, 2) << "opaque at " << shrunk.width() << "x" << shrunk.height();
    WebPFreeDecBuffer(&config.output);
  }
  // The premultiplied mean: a transparent pixel's colour, whatever it is, adds nothing.
  const QByteArray bytes = lossyPicture(true);
  WebPDecoderConfig config;
  const QImage full = fullDecode(bytes, MODE_RGBA, config);
  const auto colour = [&](int x, int y) {
    const QRgb c = full.pixel(x, y);
    const double a = qAlpha(c) / 255.0;
    return Channels{qRed(c) * a, qGreen(c) * a, qBlue(c) * a, double(qAlpha(c))};
  };
  for (const auto& [shrunk, difference] : readsBesideTheirMeans(bytes, colour)) {
    SCOPED_TRACE(::testing::Message() << "with alpha at " << shrunk.width() << "x" << shrunk.height());
    EXPECT_LE(difference, 1);
    EXPECT_EQ(shrunk.pixel(shrunk.width() - 1, shrunk.height() / 2), 0u);
    EXPECT_EQ(qAlpha(shrunk.pixel(1, shrunk.height() / 2)), 255);
  }
  WebPFreeDecBuffer(&config.output);
}

TEST(ScaledImage, BadBytesAndEmptySizesReadAsNothing) {
  const QByteArray webp = picture("webp");
  EXPECT_TRUE(readImageScaled(webp, QSize(0, 10)).isNull());
  EXPECT_TRUE(readImageScaled(webp, QSize()).isNull());
  // A WebP cut short past its header: its size reads, its pixels do not.
  const QByteArray cut = webp.left(40);
  EXPECT_TRUE(readImageScaled(cut, QSize(100, 50)).isNull());
  const QByteArray junk("RIFF\0\0\0\0WEBPjunk", 16);
  EXPECT_TRUE(imageSizeOf(junk).isEmpty());
  EXPECT_TRUE(readImageScaled(junk, QSize(10, 10)).isNull());
  EXPECT_TRUE(imageSizeOf(QByteArray("not a picture")).isEmpty());
  EXPECT_TRUE(readImageScaled(QByteArray("not a picture"), QSize(10, 10)).isNull());
}

// The process's peak and current address space, in bytes (Linux); every large allocation
// is a mapping of its own, so a declared size that is allocated shows in the peak.
std::pair<double, double> addressSpace() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return {0, 0};
  double peak = 0, now = 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() < 2) continue;
    if (words[0] == "VmPeak:") peak = words[1].toDouble() * 1024;
    if (words[0] == "VmSize:") now = words[1].toDouble() * 1024;
  }
  return {peak, now};
}

// A WebP header of `width` × `height` and a few bytes after it, lossless or lossy.
QByteArray claimedWebp(int width, int height, bool lossless) {
  QByteArray chunk;
  if (lossless) {
    const quint32 bits = quint32(width - 1) | quint32(height - 1) << 14;
    chunk.append('\x2f');
    for (int i = 0; i < 4; ++i) chunk.append(char(bits >> (8 * i)));
  } else {
    // A key frame shown, its first partition 1 byte long, then the start code and the sides.
    const quint32 tag = 0x10 | (1u << 5);
    chunk.append(char(tag)).append(char(tag >> 8)).append(char(tag >> 16));
    chunk.append("\x9d\x01\x2a", 3);
    chunk.append(char(width)).append(char(width >> 8)).append(char(height)).append(char(height >> 8));
  }
  chunk.append(QByteArray(10, '\x55'));
  QByteArray out("RIFF");
  const auto u32 = [&out](quint32 v) {
    for (int i = 0; i < 4; ++i) out.append(char(v >> (8 * i)));
  };
  u32(quint32(4 + 8 + chunk.size()));
  out.append("WEBP").append(lossless ? "VP8L" : "VP8 ");
  u32(quint32(chunk.size()));
  out.append(chunk);
  return out;
}

// A few bytes can claim 16383 × 16383 (a whole decode of 1 GiB): read small, they allocate
// nothing near it, and a real picture past the reader's limit still reads, scaled.
TEST(ScaledImage, ADeclaredSizePastTheReadersLimitIsNeverAllocated) {
  for (const bool lossless : {true, false}) {
    const QByteArray hostile = claimedWebp(16383, 16383, lossless);
    ASSERT_LT(hostile.size(), 64);
    ASSERT_EQ(imageSizeOf(hostile), QSize(16383, 16383)) << lossless;
    const auto [peakBefore, before] = addressSpace();
    EXPECT_TRUE(readImageScaled(hostile, QSize(9, 9)).isNull());
    // The peak either stays where earlier work left it or rises less than 256 MiB past now.
    const double peakAfter = addressSpace().first;
    EXPECT_TRUE(peakAfter == peakBefore || peakAfter - before < 256.0 * 1024 * 1024)
        << lossless << ": " << (peakAfter - before) / (1024 * 1024) << " MiB";
  }
  const int limit = QImageReader::allocationLimit();
  QImageReader::setAllocationLimit(1);
  const QByteArray bytes = picture("webp", 1024, 512);
  const QImage small = readImageScaled(bytes, QSize(64, 32));
  QImageReader::setAllocationLimit(limit);
  ASSERT_EQ(small.size(), QSize(64, 32));
  EXPECT_TRUE(near(small.pixelColor(8, 16), Qt::red));
  EXPECT_TRUE(near(small.pixelColor(56, 16), Qt::blue));
}

}  // namespace
}  // namespace orv
