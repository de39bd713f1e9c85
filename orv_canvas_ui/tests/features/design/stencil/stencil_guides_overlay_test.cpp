#include "orv_canvas_ui/src/features/design/stencil/stencil_guides_overlay.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <cstdlib>

#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "orv_design_core/tests/photo/exif_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// A skin-and-shadow photo with a green shirt across its lower left part.
QImage shirtPhoto(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(150 + (x * 3 + y) % 60, 100 + y % 20, 90 + x % 30));
  QPainter(&image).fillRect(QRect(0, h * 2 / 3, w / 3, h / 3), QColor(40, 160, 40));
  return image;
}

QByteArray guidesJpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 95);
  return bytes;
}

using orv::testing::withExifOrientation;

QImage readBack(const QByteArray& bytes) {
  QImage image;
  image.loadFromData(bytes);
  return image;
}

// What the AI answers for a photo of `size`: the square it was sent, with a green line
// `thickness` px thick across row `row`, and the shirt repainted a brighter green.
QByteArray answerWithLines(const QByteArray& square, QSize size, int row, int thickness) {
  QImage image = readBack(square).convertToFormat(QImage::Format_RGB32);
  const _Riquadro box = _Riquadro::of(size.width(), size.height());
  QPainter painter(&image);
  painter.fillRect(QRect(box.ox + 500, row - thickness / 2, 400, thickness), QColor(0, 255, 0));
  painter.fillRect(QRect(box.ox + 4, box.oy + box.ch * 2 / 3 + 4, box.cw / 3 - 8, box.ch / 3 - 8),
                   QColor(0, 255, 0));
  painter.end();
  return guidesJpeg(image);
}

bool closeTo(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(StencilGuidesOverlay, ThePhotosBoxInTheSquare) {
  struct Case {
    int w, h, cw, ch, ox, oy;
  };
  const Case cases[] = {{4000, 3000, 1024, 768, 0, 128},
                        {3000, 4000, 768, 1024, 128, 0},
                        {1024, 1024, 1024, 1024, 0, 0},
                        {400, 300, 1024, 768, 0, 128},
                        {5000, 1, 1024, 1, 0, 511}};
  for (const Case& c : cases) {
    const _Riquadro box = _Riquadro::of(c.w, c.h);
    EXPECT_EQ(box.cw, c.cw) << c.w << " x " << c.h;
    EXPECT_EQ(box.ch, c.ch) << c.w << " x " << c.h;
    EXPECT_EQ(box.ox, c.ox) << c.w << " x " << c.h;
    EXPECT_EQ(box.oy, c.oy) << c.w << " x " << c.h;
  }

  // The upload: the photo letterboxed on black.
  const std::optional<QByteArray> square =
      testing::waitTask(StencilGuidesOverlay::perInvio(guidesJpeg(shirtPhoto(400, 300))));
  ASSERT_TRUE(square);
  const QImage up = readBack(*square);
  EXPECT_EQ(up.size(), QSize(1024, 1024));
  EXPECT_TRUE(closeTo(up.pixel(512, 60), qRgb(0, 0, 0), 8));
  EXPECT_FALSE(closeTo(up.pixel(512, 400), qRgb(0, 0, 0), 60));
}

TEST(StencilGuidesOverlay, LaysTheNewGreenLinesOnThePhotoAsTaken) {
  const QImage taken = shirtPhoto(800, 600);
  const QByteArray bytes = guidesJpeg(taken);
  const QByteArray square = *guidesUploadSquare(bytes);
  // Box 1024 x 768 at row 128: square row 420 is photo row (420.5 - 128) x 600 / 768 - 0.5.
  const std::optional<QByteArray> composed =
      testing::waitTask(StencilGuidesOverlay::componi(bytes, answerWithLines(square, taken.size(), 420, 6)));
  ASSERT_TRUE(composed);
  const QImage out = readBack(*composed);
  ASSERT_EQ(out.size(), taken.size());
  EXPECT_TRUE(closeTo(out.pixel(550, 228), qRgb(0, 255, 0), 40));        // on the line
  EXPECT_TRUE(closeTo(out.pixel(550, 100), taken.pixel(550, 100), 12));  // the rest as taken
  // The shirt was green already: the AI's brighter green there is not a guide.
  EXPECT_TRUE(closeTo(out.pixel(130, 500), qRgb(40, 160, 40), 16));
}

TEST(StencilGuidesOverlay, AQuarterTurnedPhotoComposesUprightAtItsOwnSize) {
  // Stored 600 x 400 with orientation 6: upright it is 400 x 600, boxed 683 x 1024 at 170.
  const QImage stored = shirtPhoto(600, 400);
  const QByteArray bytes = withExifOrientation(guidesJpeg(stored), 6);
  const std::optional<QImage> upright = _decodificaDritta(bytes);
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->size(), QSize(400, 600));
  const QByteArray square = *guidesUploadSquare(bytes);
  EXPECT_TRUE(closeTo(readBack(square).pixel(80, 512), qRgb(0, 0, 0), 8));  // left of the box
  const std::optional<QByteArray> composed =
      composeGuidesOnPhoto(bytes, answerWithLines(square, QSize(400, 600), 300, 8));
  ASSERT_TRUE(composed);
  const QImage out = readBack(*composed);
  ASSERT_EQ(out.size(), QSize(400, 600));
  // Square row 300 is upright row 300.5 x 600 / 1024 - 0.5; column 170 + 600 is 386.
  EXPECT_TRUE(closeTo(out.pixel(380, 176), qRgb(0, 255, 0), 40));
}

TEST(StencilGuidesOverlay, NoGuidesFoundOrNothingToReadGivesNone) {
  const QImage taken = shirtPhoto(800, 600);
  const QByteArray bytes = guidesJpeg(taken);
  const QByteArray square = *guidesUploadSquare(bytes);
  QImage hairline = readBack(square).convertToFormat(QImage::Format_RGB32);
  QPainter(&hairline).fillRect(QRect(100, 400, 800, 1), QColor(0, 255, 0));
  // As PNG: a JPEG would smear the line over its neighbouring rows.
  const QByteArray hairlinePng = imageToPngBytes(hairline).value_or(QByteArray());
  ASSERT_FALSE(hairlinePng.isEmpty());
  struct Case {
    const char* what;
    QByteArray photo, result;
  };
  const Case cases[] = {{"the square sent back as it was", bytes, square},
                        {"a 1 px line", bytes, hairlinePng},
                        {"an undecodable photo", QByteArrayLiteral("no photo"), square},
                        {"an undecodable result", bytes, QByteArrayLiteral("no result")},
                        {"an empty result", bytes, QByteArray()}};
  for (const Case& c : cases) EXPECT_FALSE(composeGuidesOnPhoto(c.photo, c.result)) << c.what;
  EXPECT_FALSE(testing::waitTask(StencilGuidesOverlay::perInvio(QByteArrayLiteral("no photo"))));
}

}  // namespace
}  // namespace orv::ui
