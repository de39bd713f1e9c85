#include "orv_canvas_ui/src/features/design/stencil/linee_sottili.h"

#include <gtest/gtest.h>

#include <QRect>
#include <initializer_list>

namespace orv::ui {
namespace {

// A white picture of RGBA bytes with black blocks on it.
QByteArray disegno(int w, int h, std::initializer_list<QRect> neri) {
  QByteArray bytes(w * h * 4, char(255));
  for (const QRect& r : neri)
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        char* p = bytes.data() + (y * w + x) * 4;
        p[0] = p[1] = p[2] = 0;
      }
  return bytes;
}

int segnati(const LineeSottili& l) {
  int n = 0;
  for (const std::uint8_t b : l.maschera) n += b;
  return n;
}

TEST(LineeSottili, SizesAtTwelvePixelsAMillimetre) {
  const MisureLineeSottili m = misureLineeSottili(12);
  EXPECT_DOUBLE_EQ(m.c, 0.3 * 12);
  EXPECT_DOUBLE_EQ(m.d, 0.3 * 12 / 2);
  EXPECT_EQ(m.e, 8);
  EXPECT_EQ(m.r, 4);
  EXPECT_EQ(m.g, 11);
  EXPECT_EQ(m.n, 15);
}

TEST(LineeSottili, LinesAreThinBelowThreePointSixPixels) {
  struct Case {
    int spessore;
    int linee;
    double mm;
  };
  // The 4-pixel line is wider than 3.6 pixels; the 5-pixel one's centre row is a core.
  for (const Case c : {Case{2, 1, 0.15}, Case{3, 1, 0.25}, Case{4, 0, 0}, Case{5, 0, 0}}) {
    const QRect linea(50, 40, 100, c.spessore);
    const std::optional<LineeSottili> l = trovaLineeSottili(disegno(200, 100, {linea}), 200, 100, 12);
    ASSERT_TRUE(l) << c.spessore;
    EXPECT_EQ(l->numeroLinee, c.linee) << c.spessore;
    EXPECT_DOUBLE_EQ(l->piuSottileMm, c.mm) << c.spessore;
    EXPECT_EQ(segnati(*l), c.linee ? 100 * c.spessore : 0) << c.spessore;
    EXPECT_EQ(l->riquadroPiuSottile.has_value(), c.linee > 0) << c.spessore;
  }
}

TEST(LineeSottili, TheThinnestLinesBoxIsInFractionsOfThePicture) {
  const std::optional<LineeSottili> l =
      trovaLineeSottili(disegno(200, 100, {QRect(50, 40, 100, 3), QRect(20, 80, 60, 2)}), 200, 100, 12);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->numeroLinee, 2);
  EXPECT_DOUBLE_EQ(l->piuSottileMm, 0.15);
  ASSERT_TRUE(l->riquadroPiuSottile);
  const QRectF box = *l->riquadroPiuSottile;
  EXPECT_DOUBLE_EQ(box.left(), 20.0 / 200);
  EXPECT_DOUBLE_EQ(box.right(), 80.0 / 200);
  EXPECT_DOUBLE_EQ(box.top(), 80.0 / 100);
  EXPECT_DOUBLE_EQ(box.bottom(), 82.0 / 100);
}

TEST(LineeSottili, SpecksBelowTheGroupSizeAreDropped) {
  const std::optional<LineeSottili> speck =
      trovaLineeSottili(disegno(40, 40, {QRect(10, 10, 5, 2)}), 40, 40, 12);
  ASSERT_TRUE(speck);
  EXPECT_EQ(speck->numeroLinee, 0);
  EXPECT_EQ(segnati(*speck), 0);
  const std::optional<LineeSottili> block =
      trovaLineeSottili(disegno(40, 40, {QRect(10, 10, 6, 2)}), 40, 40, 12);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->numeroLinee, 1);
  EXPECT_DOUBLE_EQ(block->piuSottileMm, 0.15);
}

TEST(LineeSottili, WhatCannotBeCheckedAnswersNothing) {
  const QByteArray white = disegno(20, 20, {});
  EXPECT_FALSE(trovaLineeSottili(white, 20, 20, 6)) << "half a 0.3 mm line is under a pixel";
  EXPECT_FALSE(trovaLineeSottili(white, 0, 20, 12));
  EXPECT_FALSE(trovaLineeSottili(white.left(20 * 20 * 4 - 1), 20, 20, 12));
  const std::optional<LineeSottili> blank = trovaLineeSottili(white, 20, 20, 12);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->numeroLinee, 0);
  EXPECT_EQ(blank->maschera.size(), 400u);
  EXPECT_EQ(segnati(*blank), 0);
  EXPECT_FALSE(blank->riquadroPiuSottile);
}

TEST(LineeSottili, TransparentPixelsAreNoInk) {
  QByteArray clear(40 * 40 * 4, char(0));
  const std::optional<LineeSottili> l = trovaLineeSottili(clear, 40, 40, 12);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->numeroLinee, 0);
}

TEST(LineeSottili, ChamferDistancesCountStepsAndDiagonals) {
  // A 5 x 5 region inside a 7 x 7 picture: the centre is three steps from the outside.
  std::vector<std::uint8_t> inside(49, 0);
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 5; ++x) inside[y * 7 + x] = 1;
  const std::vector<std::int32_t> d = distanzeChamfer(inside, 7, 7);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1 * 7 + 1], 3);
  EXPECT_EQ(d[2 * 7 + 2], 6);
  EXPECT_EQ(d[3 * 7 + 3], 9);
  // The edge of the picture is not outside: a full region stays at infinity.
  const std::vector<std::int32_t> full = distanzeChamfer(std::vector<std::uint8_t>(9, 1), 3, 3);
  for (const std::int32_t v : full) EXPECT_EQ(v, 0x10000000);
}

}  // namespace
}  // namespace orv::ui
