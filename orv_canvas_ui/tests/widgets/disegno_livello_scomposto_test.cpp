#include "orv_canvas_ui/src/widgets/disegno_livello_scomposto.h"

#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>

namespace orv::ui {
namespace {

QImage drawn(LivelloScomposto kind) {
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  DisegnoLivelloScomposto::dipingi(painter, QRectF(image.rect()), kind);
  return image;
}

TEST(DisegnoLivelloScompostoTest, TheThreeDrawingsShareThePetalsAndDifferOnlyInTheirCentre) {
  const std::array<QImage, 3> images = {drawn(LivelloScomposto::linee), drawn(LivelloScomposto::grigi),
                                        drawn(LivelloScomposto::neri)};
  // r = 50: the centre disc of the greys and blacks reaches 24 px from the middle.
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      if (std::hypot(x + 0.5 - 50, y + 0.5 - 50) <= 25.5) continue;
      ASSERT_EQ(images[0].pixel(x, y), images[1].pixel(x, y)) << x << "," << y;
      ASSERT_EQ(images[0].pixel(x, y), images[2].pixel(x, y)) << x << "," << y;
    }
  }
  // A petal runs up to the top edge along the middle, outlined in the dark stroke.
  EXPECT_LT(qRed(images[0].pixel(50, 2)), 200);
  // Between two petals, half-way out, nothing is drawn.
  EXPECT_EQ(images[0].pixel(50 + 20, 50 - 35), qRgb(255, 255, 255));
  // The centres: a small ring, a grey disc, a dark disc.
  EXPECT_LT(qRed(images[0].pixel(50, 44)), 200) << "the ring, 6 px out";
  EXPECT_EQ(images[0].pixel(50 + 15, 50), qRgb(255, 255, 255));
  EXPECT_EQ(images[1].pixel(50 + 15, 50), qRgb(0xBD, 0xBD, 0xBD));
  EXPECT_EQ(images[2].pixel(50 + 15, 50), qRgb(0x1E, 0x23, 0x30));
}

TEST(DisegnoLivelloScompostoTest, OnlyANewKindRepaints) {
  DisegnoLivelloScomposto drawing(LivelloScomposto::grigi);
  EXPECT_FALSE(drawing.setKind(LivelloScomposto::grigi));
  EXPECT_TRUE(drawing.setKind(LivelloScomposto::neri));
  EXPECT_EQ(drawing.kind(), LivelloScomposto::neri);
}

}  // namespace
}  // namespace orv::ui
