#include "platform/src/scaled_image.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImageWriter>

namespace orv {
namespace {

// 400 × 200: the left half red, the right half blue, so a swapped channel order or a
// mirrored read shows.
QByteArray picture(const char* format) {
  QImage image(400, 200, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) image.setPixelColor(x, y, Qt::red);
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

}  // namespace
}  // namespace orv
