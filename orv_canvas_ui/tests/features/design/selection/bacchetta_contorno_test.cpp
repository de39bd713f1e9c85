#include "orv_canvas_ui/src/features/design/selection/bacchetta_contorno.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include <QPolygonF>

namespace orv::ui {
namespace {

std::vector<std::uint8_t> maskOf(const std::vector<const char*>& rows) {
  std::vector<std::uint8_t> mask;
  for (const char* row : rows) {
    for (const char* c = row; *c; ++c) mask.push_back(*c == '#' ? 1 : 0);
  }
  return mask;
}

TEST(BordoDellaMaschera, TracesTheOuterBorderOfTheFirstRegionOnce) {
  // A 3 x 3 square: its eight border pixels clockwise from the top-left, centre left out.
  const std::vector<QPoint> square =
      bordoDellaMaschera(maskOf({".....", ".###.", ".###.", ".###.", "....."}), 5, 5);
  const std::vector<QPoint> expected = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}};
  EXPECT_EQ(square, expected);
  EXPECT_EQ(bordoDellaMaschera(maskOf({"...", ".#.", "..."}), 3, 3), std::vector<QPoint>{QPoint(1, 1)});
  EXPECT_TRUE(bordoDellaMaschera(maskOf({"...", "..."}), 3, 2).empty());
  // A mask shorter than w x h is read only as far as it goes.
  EXPECT_TRUE(bordoDellaMaschera({0, 0}, 3, 3).empty());
  // A diagonal line is followed through its corner neighbours.
  const std::vector<QPoint> diagonal = bordoDellaMaschera(maskOf({"#..", ".#.", "..#"}), 3, 3);
  ASSERT_GE(diagonal.size(), 3u);
  EXPECT_EQ(diagonal[0], QPoint(0, 0));
  EXPECT_EQ(diagonal[1], QPoint(1, 1));
  EXPECT_EQ(diagonal[2], QPoint(2, 2));
}

// Transparent BGRA pixels, opaque black where a row says '#'.
std::vector<std::uint8_t> bgraOf(const std::vector<const char*>& rows) {
  std::vector<std::uint8_t> bgra;
  for (const std::uint8_t inside : maskOf(rows))
    bgra.insert(bgra.end(), {0, 0, 0, inside ? std::uint8_t(255) : std::uint8_t(0)});
  return bgra;
}

QRectF boundsOf(const std::vector<QPointF>& points) {
  return QPolygonF(QList<QPointF>(points.begin(), points.end())).boundingRect();
}

TEST(BacchettaSulLivello, TakesTheOutlineEnclosingTheLargestAreaAndRefusesARegionOverMostOfTheLayer) {
  // A black ring round a 2 x 2 hole, on a transparent 10 x 10 layer.
  const std::vector<std::uint8_t> ring =
      bgraOf({"..........", ".######...", ".######...", ".##..##...", ".##..##...", ".######...",
              ".######...", "..........", "..........", ".........."});
  const RichiestaBacchettaLivello onRing{.bgra = ring, .h = 10, .w = 10, .x = 1, .y = 1};
  const std::optional<std::vector<QPointF>> outer = bacchettaSulLivello(onRing);
  ASSERT_TRUE(outer);
  ASSERT_GE(outer->size(), 3u);
  EXPECT_EQ(boundsOf(*outer), QRectF(1, 1, 6, 6)) << "the ring's outside, not its hole";
  // The ground (68 of 100 pixels) holds the ring as a hole: the layer's edge encloses more.
  RichiestaBacchettaLivello onGround = onRing;
  onGround.x = onGround.y = 9;
  const std::optional<std::vector<QPointF>> ground = bacchettaSulLivello(onGround);
  ASSERT_TRUE(ground);
  ASSERT_GE(ground->size(), 3u);
  EXPECT_EQ(boundsOf(*ground), QRectF(0, 0, 10, 10));
  onGround.frazioneMassima = 0.6;
  EXPECT_FALSE(bacchettaSulLivello(onGround)) << "68 % is too much at 0.6";
  for (const QPoint seed : {QPoint(10, 0), QPoint(0, -1)}) {
    RichiestaBacchettaLivello outside = onRing;
    outside.x = seed.x();
    outside.y = seed.y();
    const std::optional<std::vector<QPointF>> none = bacchettaSulLivello(outside);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
  }
  EXPECT_TRUE(bacchettaSulLivello(RichiestaBacchettaLivello{})->empty()) << "no pixels";
}

TEST(BacchettaInFondo, GivesTheRegionAndItsBorderUnlessItCoversTooMuch) {
  // 4 x 4 white with a red 2 x 2 block at the top-left.
  const int w = 4;
  const int h = 4;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 255);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      const std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
      rgba[i + 1] = 0;
      rgba[i + 2] = 0;
    }
  }
  const std::optional<EsitoBacchettaImmagine> red =
      bacchettaInFondo({.h = h, .rgba = rgba, .w = w, .x = 1, .y = 1});
  ASSERT_TRUE(red);
  EXPECT_EQ(std::count(red->maschera.begin(), red->maschera.end(), 1), 4);
  EXPECT_EQ(red->bordo.size(), 4u);
  // The white region is 12 of 16 pixels (75 %): allowed at 0.88, refused at 0.7.
  EXPECT_TRUE(bacchettaInFondo({.h = h, .rgba = rgba, .w = w, .x = 3, .y = 3}));
  EXPECT_FALSE(bacchettaInFondo({.frazioneMassima = 0.7, .h = h, .rgba = rgba, .w = w, .x = 3, .y = 3}));
  EXPECT_FALSE(bacchettaInFondo({.h = h, .rgba = rgba, .w = w, .x = 9, .y = 0}));
}

TEST(ContornoDellaBacchetta, FollowsTheImagesPlaceFlipsAndTurn) {
  ImageElement image;
  image.position = {100, 50};
  image.size = {40, 20};
  // A 4 x 2 pixel image: each pixel is 10 x 10 on the sheet.
  EXPECT_EQ(pixelImmagineNelFoglio(image, 4, 2, 0, 0), QPointF(100, 50));
  EXPECT_EQ(pixelImmagineNelFoglio(image, 4, 2, 4, 2), QPointF(140, 70));
  image.flipX = true;
  EXPECT_EQ(pixelImmagineNelFoglio(image, 4, 2, 0, 0), QPointF(140, 50));
  image.flipX = false;
  image.rotation = std::numbers::pi / 2;
  const QPointF turned = pixelImmagineNelFoglio(image, 4, 2, 4, 1);
  EXPECT_NEAR(turned.x(), 120, 1e-9);
  EXPECT_NEAR(turned.y(), 80, 1e-9);

  image.rotation = 0;
  const std::vector<QPoint> border = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}};
  const std::vector<QPointF> outline = contornoDellaBacchetta(image, border, 4, 2);
  // The straight runs collapse to their corners; the outline closes on its first point.
  const std::vector<QPointF> expected = {{105, 55}, {135, 55}, {135, 65}, {105, 65}, {105, 55}};
  EXPECT_EQ(outline, expected);
  EXPECT_TRUE(contornoDellaBacchetta(image, {{0, 0}}, 4, 2).empty());
  EXPECT_TRUE(contornoDellaBacchetta(image, {{0, 0}, {1, 0}, {2, 0}}, 4, 2).empty());
}

TEST(Semplifica, KeepsThePointsFartherThanTheToleranceInTheirOrder) {
  const std::vector<QPointF> line = {{0, 0}, {2, 0.1}, {4, 0}, {4, 2}, {4.1, 4}, {4, 6}};
  const std::vector<QPointF> kept = {{0, 0}, {4, 0}, {4, 6}};
  EXPECT_EQ(semplifica(line, 0.5), kept);
  const std::vector<QPointF> two = {{0, 0}, {9, 9}};
  EXPECT_EQ(semplifica(two, 1), two);
  // A long zigzag within the tolerance is one segment, with no deep recursion.
  std::vector<QPointF> zigzag;
  for (int i = 0; i <= 200000; ++i) zigzag.emplace_back(i, (i % 2) * 0.1);
  EXPECT_EQ(semplifica(zigzag, 0.5).size(), 2u);
}

}  // namespace
}  // namespace orv::ui
