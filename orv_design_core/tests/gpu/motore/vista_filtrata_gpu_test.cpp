#include "orv_design_core/src/gpu/motore/vista_filtrata_gpu.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv {
namespace {

class VistaFiltrata : public ::testing::Test {
 protected:
  void SetUp() override { impostaVistaFiltrata(std::make_shared<ProgrammaVistaFiltrata>()); }
  void TearDown() override { impostaVistaFiltrata(nullptr); }
};

TEST_F(VistaFiltrata, AveragingSideFollowsTheScale) {
  EXPECT_EQ(latoDellaMedia(0.5), 2.0);
  EXPECT_EQ(latoDellaMedia(0.01), 64.0);
  EXPECT_FALSE(latoDellaMedia(0.7));
  EXPECT_FALSE(latoDellaMedia(1));
  EXPECT_FALSE(latoDellaMedia(0));
  EXPECT_FALSE(latoDellaMedia(-0.5));
  EXPECT_FALSE(latoDellaMedia(std::nan("")));
  impostaVistaFiltrata(nullptr);
  EXPECT_FALSE(latoDellaMedia(0.5));  // nothing is averaged before the program loads
}

TEST_F(VistaFiltrata, BitmapViewsAreKeptPerSide) {
  QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
  image.fill(0xFF336699);
  const auto first = mediaDellaBitmap(image, 2);
  EXPECT_EQ(mediaDellaBitmap(image, 2), first);
  const auto other = mediaDellaBitmap(image, 4);
  EXPECT_NE(other, first);
  EXPECT_EQ(mediaDellaBitmap(image, 4), other);
  EXPECT_EQ(other->media().size(), QSize(2, 2));
}

TEST_F(VistaFiltrata, SquaresOfPixelsAreAveraged) {
  // A checkerboard of opaque black and transparent pixels averages to half-covered black;
  // a partial edge square averages only the pixels it covers.
  QImage image(5, 4, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) image.setPixel(x, y, (x + y) % 2 ? 0xFF000000 : 0x00000000);
  }
  const MediaDellImmagine media(image, QPointF(0, 0), 2);
  ASSERT_EQ(media.media().size(), QSize(3, 2));
  EXPECT_EQ(qAlpha(media.media().pixel(0, 0)), 128);
  EXPECT_EQ(qAlpha(media.media().pixel(1, 1)), 128);
  EXPECT_EQ(qAlpha(media.media().pixel(2, 0)), 128);  // column 4: one inked, one clear
}

TEST_F(VistaFiltrata, DrawingFillsTheRectangleWithTheAveragedPixels) {
  QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
  image.fill(0xFFFFFFFF);
  const MediaDellImmagine media(image, QPointF(0, 0), 2);
  RecordingCanvas canvas;
  media.disegna(canvas, QRectF(0, 0, 4, 4), std::nullopt, CanvasBlendMode::multiply, 0.5);
  ASSERT_EQ(canvas.log().size(), 1);
  EXPECT_TRUE(canvas.log()[0].startsWith(QStringLiteral("drawImageRect 2x2 (0,0 2x2) -> (0,0 4x4)")))
      << canvas.log()[0].toStdString();
  EXPECT_TRUE(canvas.log()[0].contains(QStringLiteral("multiply")));
}

}  // namespace
}  // namespace orv
