#include "orv_design_core/src/photo/foto_instagram_pipeline.h"

#include <gtest/gtest.h>

#include "platform/testing/wait_task.h"

namespace orv {
namespace {

QImage solid(int w, int h, QColor colour) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

TEST(FotoInstagramPipeline, FittingNeverEnlargesAndKeepsEverySideAtLeastOnePixel) {
  struct Case {
    QSize in;
    int side;
    QSize out;
  };
  const Case cases[] = {
      {{1000, 600}, 2048, {1000, 600}}, {{1000, 600}, 320, {320, 192}}, {{5000, 1}, 320, {320, 1}},
      {{600, 1000}, 320, {192, 320}},   {{320, 320}, 320, {320, 320}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    const QImage source = solid(c.in.width(), c.in.height(), Qt::red);
    const QImage fitted = fitImage(source, c.side);
    EXPECT_EQ(fitted.size(), c.out);
    EXPECT_NE(fitted.constBits(), source.constBits());
  }
}

TEST(FotoInstagramPipeline, AJpegClampsItsQualityAndTurnsTransparentBlack) {
  QImage photo(64, 48, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) photo.setPixelColor(x, y, QColor::fromHsv((x * 5 + y * 3) % 360, 200, 220));
  // The same picture at another quality gives other bytes.
  const auto at = [&](int q) { return *testing::waitTask(encodeJpegBytes(photo, q)); };
  EXPECT_EQ(at(10), at(40));
  EXPECT_EQ(at(150), at(100));
  EXPECT_NE(at(40), at(100));

  const auto clear = testing::waitTask(encodeJpegBytes(solid(16, 16, Qt::transparent), 95));
  ASSERT_TRUE(clear);
  const QImage back = *decodeToImage(*clear);
  EXPECT_EQ(back.size(), QSize(16, 16));
  EXPECT_LE(qGray(back.pixel(8, 8)), 2);

  EXPECT_FALSE(testing::waitTask(encodeJpegBytes(QImage(), 90)));
}

TEST(FotoInstagramPipeline, TheSquareCoversOnWhiteAndCutsTheSides) {
  // 2000 x 1000 scaled by 1.08 is 2160 x 1080: 540 px go from each side.
  QImage wide = solid(2000, 1000, Qt::blue);
  for (int y = 0; y < 1000; ++y)
    for (int x = 0; x < 500; ++x) wide.setPixelColor(x, y, Qt::red);  // cut away entirely
  const auto png = renderSquarePng(wide);
  ASSERT_TRUE(png);
  const QImage square = *decodeToImage(*png);
  EXPECT_EQ(square.size(), QSize(1080, 1080));
  EXPECT_EQ(QColor(square.pixel(2, 540)), QColor(Qt::blue));
  EXPECT_EQ(QColor(square.pixel(1077, 540)), QColor(Qt::blue));

  const QImage clear = *decodeToImage(*renderSquarePng(solid(100, 100, Qt::transparent)));
  EXPECT_EQ(QColor(clear.pixel(540, 540)), QColor(Qt::white));

  EXPECT_FALSE(renderSquarePng(QImage()));
}

TEST(FotoInstagramPipeline, UndecodableBytesGiveNothing) {
  EXPECT_FALSE(decodeToImage(QByteArrayLiteral("not an image at all")));
  EXPECT_FALSE(decodeToImage(QByteArray()));
  QByteArray png = *imageToPngBytes(solid(8, 8, Qt::green));
  EXPECT_TRUE(decodeToImage(png));
  png.truncate(png.size() / 2);
  EXPECT_FALSE(decodeToImage(png));
}

}  // namespace
}  // namespace orv
