#include "orv_canvas_ui/src/features/design/stencil/stencil_print_tiles.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "orv_design_core/src/painter_rules/design_raster_tools.h"

namespace orv::ui {
namespace {

QImage decoded(const QByteArray& png) {
  QImage image;
  image.loadFromData(png, "PNG");
  return image.convertToFormat(QImage::Format_ARGB32);
}

// Each quarter of the picture has its own colour, so a tile shows where it was cut from.
QByteArray quarters(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)]);
  return *uiImageToPngBytes(image);
}

TEST(StencilPrintTiles, APictureIsCutInReadingOrderAndTheRemainderDropped) {
  for (const QSize size : {QSize(1000, 1500), QSize(1001, 1501)}) {
    const std::optional<std::vector<StencilTilePng>> tiles =
        splitPngIntoA4TileGrid(quarters(size.width(), size.height()), false, 2, 2, 0.45);
    ASSERT_TRUE(tiles) << size.width();
    ASSERT_EQ(tiles->size(), 4u);
    const QRgb expected[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0)};
    for (std::size_t i = 0; i < 4; ++i) {
      const QImage tile = decoded((*tiles)[i].bytes);
      EXPECT_EQ(tile.size(), QSize(500, 750)) << i;
      EXPECT_EQ(tile.pixel(250, 300), expected[i]) << "tile " << i << " in reading order";
    }
  }
}

TEST(StencilPrintTiles, TheGridIsClampedAndTooSmallAPictureGivesNoTiles) {
  EXPECT_EQ(splitPngIntoA4TileGrid(quarters(40, 40), false, 0, 1, 0.45)->size(), 1u)
      << "0 columns count as 1";
  EXPECT_EQ(splitPngIntoA4TileGrid(quarters(400, 40), false, 20, 1, 0.45)->size(), 12u) << "20 as 12";
  EXPECT_TRUE(splitPngIntoA4TileGrid(quarters(11, 40), false, 20, 1, 0.45)->empty()) << "narrower than 12";
  EXPECT_FALSE(splitPngIntoA4TileGrid(QByteArray("not a png"), false, 2, 2, 0.45));
}

TEST(StencilPrintTiles, TheStencilThresholdSplitsGreysAndMakesFaintPixelsWhite) {
  EXPECT_EQ(stencilThresholdByte(0.45), 115);
  EXPECT_EQ(stencilThresholdByte(0), 13);
  EXPECT_EQ(stencilThresholdByte(1), 242);
  QImage image(4, 1, QImage::Format_RGBA8888_Premultiplied);
  image.setPixelColor(0, 0, QColor(115, 115, 115, 255));
  image.setPixelColor(1, 0, QColor(114, 114, 114, 255));
  image.setPixelColor(2, 0, QColor(0, 0, 0, 15));
  image.setPixelColor(3, 0, QColor(0, 0, 0, 16));
  const std::optional<QImage> raster = stencilRaster(image, 0.45);
  ASSERT_TRUE(raster);
  const QImage out = raster->convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(out.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(out.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_EQ(out.pixel(2, 0), qRgb(255, 255, 255)) << "alpha 15";
  EXPECT_EQ(out.pixel(3, 0), qRgb(0, 0, 0)) << "alpha 16";
  EXPECT_FALSE(rasterStencilPng(QImage(), 0.45));
}

// The pixel is dark.
bool inkAt(const QImage& tile, int x, int y) {
  return qGray(tile.pixel(x, y)) < 128;
}

TEST(StencilPrintTiles, MarksAndRulerSitWhereTheTileSizeSays) {
  QImage blank(2480, 3508, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::white);
  const std::optional<std::vector<StencilTilePng>> tiles =
      splitPngIntoA4TileGrid(*uiImageToPngBytes(blank), true, 1, 1, 0.45);
  ASSERT_TRUE(tiles);
  ASSERT_EQ(tiles->size(), 1u);
  const QImage tile = decoded(tiles->front().bytes);
  // Marks 50 px long, inset 54: the top left one runs right and down from (54, 54).
  EXPECT_TRUE(inkAt(tile, 54 + 25, 54));
  EXPECT_TRUE(inkAt(tile, 54, 54 + 25));
  EXPECT_FALSE(inkAt(tile, 54 + 60, 54)) << "past its 50 px";
  EXPECT_TRUE(inkAt(tile, 2480 - 54 - 25, 3508 - 54));
  EXPECT_FALSE(inkAt(tile, 40, 40));
  // The ruler: 118.1 px from x = 108, its baseline 2 x 54 + k (21.3) above the bottom.
  const int baseline = static_cast<int>(std::round(3508 - 108 - 0.18 * 3508 / 29.7));
  EXPECT_TRUE(inkAt(tile, 108 + 60, baseline));
  EXPECT_TRUE(inkAt(tile, 108 + 117, baseline));
  EXPECT_FALSE(inkAt(tile, 108 + 122, baseline)) << "one centimetre long";
  EXPECT_FALSE(inkAt(tile, 100, baseline));

  QImage small(300, 400, QImage::Format_ARGB32_Premultiplied);
  small.fill(Qt::white);
  drawRegistrationMarks(small);
  EXPECT_TRUE(inkAt(small, 16 + 6, 16)) << "a 300 px tile: the 12 px minimum, inset 16";
  EXPECT_FALSE(inkAt(small, 16 + 15, 16));
}

}  // namespace
}  // namespace orv::ui
