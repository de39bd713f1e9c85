#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv::ui {
namespace {

TEST(StencilSuMisura, GirthsAreSortedAndSeamAndFlapKeptInRange) {
  const StencilSuMisura m = StencilSuMisura::perGiri({10, 8}, {{8, 22}, {0, 26}, {4, 24}}, 1.25, 9);
  ASSERT_EQ(m.giri.size(), 3u);
  EXPECT_EQ(m.giri.front().altezzaCm, 0);
  EXPECT_EQ(m.giri.back().altezzaCm, 8);
  EXPECT_DOUBLE_EQ(m.cucitura, 0.25);
  EXPECT_DOUBLE_EQ(m.lembo, 5);
  EXPECT_DOUBLE_EQ(m.giroMedioCm(), 24);
  EXPECT_DOUBLE_EQ(m.giroA(2), 25);
  EXPECT_DOUBLE_EQ(m.giroA(-3), 26);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const StencilSuMisura odd = StencilSuMisura::perGiri({10, 8}, {}, nan, nan);
  EXPECT_EQ(odd.cucitura, 0);
  EXPECT_EQ(odd.lembo, 0);
}

TEST(StencilSuMisura, OnlyALimbThatCanBeSpreadIsValid) {
  struct Case {
    QSizeF cm;
    std::vector<GiroMisurato> giri;
    bool valido;
    const char* why;
  };
  const Case cases[] = {
      {{10, 8}, {{0, 26}, {8, 22}}, true, "a forearm"},
      {{10, 8}, {{0, 26}}, false, "one girth"},
      {{10, 8}, {{0, 26}, {0.05, 25}}, false, "heights too close"},
      {{10, 8}, {{0, 26}, {8, -1}}, false, "a girth below zero"},
      {{30, 8}, {{0, 26}, {8, 22}}, false, "wider than the girth"},
      {{10, 8}, {{0, 26}, {1, 80}}, false, "a slope above 1"},
      {{0, 8}, {{0, 26}, {8, 22}}, false, "no width"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StencilSuMisura::perGiri(c.cm, c.giri, 0, 0).valido(), c.valido) << c.why;
  const StencilSuMisura wide = StencilSuMisura::perGiri({24.1, 8}, {{0, 24}, {8, 24}}, 0, 0);
  EXPECT_TRUE(wide.piuLargoDelGiro());
  EXPECT_TRUE(StencilSuMisura::perGiri({24, 8}, {{0, 24}, {8, 24}}, 0, 0).giroIntero());
  EXPECT_FALSE(StencilSuMisura::perGiri({20, 8}, {{0, 24}, {8, 24}}, 0, 0).giroIntero());
}

// A picture of the design standing for 10 x 8 cm, filled black.
QImage pieno() {
  QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  return image;
}

TEST(StencilSuMisura, AStraightLimbKeepsTheDesignAndAConeBendsIt) {
  const std::optional<StencilPiegato> straight =
      piegaPerStencil(pieno(), StencilSuMisura::perGiri({10, 8}, {{0, 24}, {8, 24}}, 0, 0));
  ASSERT_TRUE(straight);
  EXPECT_EQ(straight->cartaCm, QSizeF(10, 8));
  EXPECT_EQ(straight->immagine.size(), QSize(100, 80));

  const std::optional<StencilPiegato> cone =
      piegaPerStencil(pieno(), StencilSuMisura::perGiri({10, 8}, {{0, 22}, {8, 30}}, 0, 0));
  ASSERT_TRUE(cone);
  EXPECT_GT(cone->cartaCm.height(), 8) << "the rows curve into an arc";
  const QImage& bent = cone->immagine;
  // Widening downwards the rows are arcs round the cone's apex above: the middle of the
  // top row lies below its ends, and the middle of the bottom row is the lowest point.
  EXPECT_EQ(qAlpha(bent.pixel(bent.width() / 2, 1)), 0);
  EXPECT_EQ(qAlpha(bent.pixel(bent.width() / 2, bent.height() - 2)), 255);

  const std::optional<StencilPiegato> narrowing =
      piegaPerStencil(pieno(), StencilSuMisura::perGiri({10, 8}, {{0, 30}, {8, 22}}, 0, 0));
  ASSERT_TRUE(narrowing);
  const QImage& up = narrowing->immagine;
  EXPECT_EQ(qAlpha(up.pixel(up.width() / 2, up.height() - 2)), 0) << "the same arcs upside down";
  EXPECT_EQ(qAlpha(up.pixel(up.width() / 2, 1)), 255);

  EXPECT_FALSE(piegaPerStencil(pieno(), StencilSuMisura::perGiri({10, 8}, {{0, 22}}, 0, 0)));
  EXPECT_FALSE(piegaPerStencil(QImage(1, 1, QImage::Format_ARGB32),
                               StencilSuMisura::perGiri({10, 8}, {{0, 24}, {8, 24}}, 0, 0)));
}

TEST(StencilSuMisura, AWholeGirthIsCutAtTheSeamAndGrownByTheFlap) {
  QImage halves(240, 80, QImage::Format_ARGB32_Premultiplied);
  halves.fill(Qt::white);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) halves.setPixel(x, y, qRgb(0, 0, 0));
  const std::optional<StencilPiegato> cut =
      piegaPerStencil(halves, StencilSuMisura::perGiri({24, 8}, {{0, 24}, {8, 24}}, 0.5, 2));
  ASSERT_TRUE(cut);
  EXPECT_NEAR(cut->cartaCm.width(), 26, 1e-9);
  EXPECT_EQ(cut->immagine.pixel(10, 40), qRgb(255, 255, 255)) << "the paper starts at the seam, half way";
  EXPECT_EQ(cut->immagine.pixel(130, 40), qRgb(0, 0, 0));
  EXPECT_EQ(cut->immagine.pixel(250, 40), qRgb(255, 255, 255)) << "the flap repeats the start";
}

}  // namespace
}  // namespace orv::ui
