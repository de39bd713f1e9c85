#include "orv_canvas_ui/src/features/design/stencil/stencil_su_misura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orv::ui {
namespace {

double giroA(const StencilSuMisura& m, double h) {
  return 2 * std::numbers::pi * m.raggioCm(h);
}

TEST(StencilSuMisura, GirthsAreSortedAndSeamAndFlapKeptInRange) {
  const StencilSuMisura m = StencilSuMisura::perGiri({10, 8}, {{8, 22}, {0, 26}, {4, 24}}, 1.25, 9);
  ASSERT_EQ(m.giri.size(), 3u);
  EXPECT_EQ(m.giri.front().altezzaCm, 0);
  EXPECT_EQ(m.giri.back().altezzaCm, 8);
  EXPECT_DOUBLE_EQ(m.cucitura, 0.25);
  EXPECT_DOUBLE_EQ(m.lembo, 5);
  EXPECT_DOUBLE_EQ(m.giroMedioCm(), 24);
  EXPECT_DOUBLE_EQ(giroA(m, 2), 25);
  // Beyond the measured heights the first and last stretches go on.
  EXPECT_DOUBLE_EQ(giroA(m, -4), 28);
  EXPECT_DOUBLE_EQ(giroA(m, 12), 20);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const StencilSuMisura odd = StencilSuMisura::perGiri({10, 8}, {{0, 26}}, nan, nan);
  EXPECT_EQ(odd.cucitura, 0);
  EXPECT_EQ(odd.lembo, 0);
}

TEST(StencilSuMisura, SlopeRunsBetweenTheMiddlesOfTheStretches) {
  const double k = 2 * std::numbers::pi;
  // Stretch slopes 1/k·(2/2)=1/k at middle 1 and 1/k·(6/2)=3/k at middle 3.
  const StencilSuMisura m = StencilSuMisura::perGiri({10, 4}, {{0, 20}, {2, 22}, {4, 28}}, 0, 0);
  EXPECT_DOUBLE_EQ(m.pendenza(0), 1 / k);
  EXPECT_DOUBLE_EQ(m.pendenza(2), 2 / k);
  EXPECT_DOUBLE_EQ(m.pendenza(9), 3 / k);
  EXPECT_DOUBLE_EQ(StencilSuMisura::perGiri({10, 4}, {{1, 20}}, 0, 0).pendenza(3), 0);
}

TEST(StencilSuMisura, WithoutAnyGirthNothingIsValidAndNothingReadsAGirth) {
  const StencilSuMisura m = StencilSuMisura::perGiri({10, 8}, {}, 0.3, 2);
  EXPECT_FALSE(m.valido());
  EXPECT_FALSE(m.curva());
  EXPECT_FALSE(m.giroIntero());
  EXPECT_FALSE(m.piuLargoDelGiro());
  EXPECT_EQ(m.raggioCm(4), 0);
  EXPECT_EQ(m.pendenza(4), 0);
  EXPECT_EQ(m.giroMedioCm(), 0);
  EXPECT_EQ(m.frazioneDelGiro(), 0);
  EXPECT_EQ(m.finoA(), 1);
  EXPECT_TRUE(m.cartaCm().isNull());
  QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  EXPECT_FALSE(piegaPerStencil(image, m));
}

TEST(StencilSuMisura, OnlyALimbThatCanBeSpreadIsValid) {
  struct Case {
    QSizeF cm;
    std::vector<GiroMisurato> giri;
    bool valido;
    bool curva;
    const char* why;
  };
  const double k = 2 * std::numbers::pi;
  const Case cases[] = {
      {{10, 8}, {{0, 26}, {8, 22}}, true, true, "a forearm"},
      {{10, 8}, {{0, 26}}, true, false, "one girth: a straight strip"},
      {{10, 8}, {{0, 26}, {0.05, 25}}, false, false, "heights too close"},
      {{10, 8}, {{0, 26}, {0.1, 26}}, true, false, "heights just far enough"},
      {{10, 8}, {{0, 26}, {8, -1}}, false, false, "a girth below zero"},
      {{10, 8}, {{0, 26}, {8, std::nan("")}}, false, false, "a girth not a number"},
      {{30, 8}, {{0, 26}, {8, 22}}, false, false, "wider than the girth"},
      {{24.04, 8}, {{0, 24}}, true, false, "0.04 cm too wide is still a whole girth"},
      {{10, 8}, {{0, 26}, {1, 80}}, false, false, "a slope above 1"},
      {{10, 1}, {{0, 20}, {1, 20 + k}}, false, false, "a radius that grows 1 cm per cm"},
      {{10, 1}, {{0, 20}, {1, 20 + 0.99 * k}}, true, true, "just under 1 cm per cm"},
      {{10, 8}, {{0, 24}, {8, 24.59}}, true, false, "girths within 0.6 cm: straight"},
      {{10, 8}, {{0, 24}, {8, 24.62}}, true, true, "girths 0.62 cm apart: an arc"},
      {{0, 8}, {{0, 26}, {8, 22}}, false, false, "no width"},
  };
  for (const Case& c : cases) {
    const StencilSuMisura m = StencilSuMisura::perGiri(c.cm, c.giri, 0, 0);
    EXPECT_EQ(m.valido(), c.valido) << c.why;
    EXPECT_EQ(m.curva(), c.curva) << c.why;
  }
  const StencilSuMisura justWider = StencilSuMisura::perGiri({24.04, 8}, {{0, 24}}, 0, 0);
  EXPECT_DOUBLE_EQ(justWider.frazioneDelGiro(), 1);
  EXPECT_TRUE(justWider.giroIntero());
  EXPECT_TRUE(StencilSuMisura::perGiri({24.1, 8}, {{0, 24}, {8, 24}}, 0, 0).piuLargoDelGiro());
  EXPECT_FALSE(StencilSuMisura::perGiri({20, 8}, {{0, 24}, {8, 24}}, 0, 0).giroIntero());
}

// A picture of the design standing for 10 x 8 cm, filled black.
QImage pieno() {
  QImage image(100, 80, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  return image;
}

TEST(StencilSuMisura, OneGirthKeepsTheDesignAndAConeBendsIt) {
  const StencilSuMisura dritto = StencilSuMisura::perGiri({10, 8}, {{3, 24}}, 0, 0);
  EXPECT_EQ(dritto.cartaCm(), QRectF(-5, 0, 10, 8));
  const std::optional<StencilPiegato> straight = piegaPerStencil(pieno(), dritto);
  ASSERT_TRUE(straight);
  EXPECT_EQ(straight->cartaCm, QSizeF(10, 8));
  EXPECT_EQ(straight->immagine.size(), QSize(100, 80));
  EXPECT_EQ(straight->immagine.pixel(50, 40), qRgb(0, 0, 0));

  const StencilSuMisura cono = StencilSuMisura::perGiri({10, 8}, {{0, 30}, {8, 36}}, 0, 0);
  ASSERT_TRUE(cono.curva());
  const std::optional<StencilPiegato> cone = piegaPerStencil(pieno(), cono);
  ASSERT_TRUE(cone);
  EXPECT_GT(cone->cartaCm.height(), 8) << "the rows curve into an arc";
  const QImage& bent = cone->immagine;
  // Widening downwards the rows are arcs round the cone's apex above: the middle of the
  // top row lies below its ends, and the middle of the bottom row is the lowest point.
  EXPECT_EQ(qAlpha(bent.pixel(bent.width() / 2, 1)), 0);
  EXPECT_EQ(qAlpha(bent.pixel(bent.width() / 2, bent.height() - 2)), 255);

  const std::optional<StencilPiegato> narrowing =
      piegaPerStencil(pieno(), StencilSuMisura::perGiri({10, 8}, {{0, 36}, {8, 30}}, 0, 0));
  ASSERT_TRUE(narrowing);
  const QImage& up = narrowing->immagine;
  EXPECT_EQ(qAlpha(up.pixel(up.width() / 2, up.height() - 2)), 0) << "the same arcs upside down";
  EXPECT_EQ(qAlpha(up.pixel(up.width() / 2, 1)), 255);

  EXPECT_FALSE(piegaPerStencil(pieno(), StencilSuMisura::perGiri({10, 8}, {{0, 26}, {0.05, 25}}, 0, 0)));
  EXPECT_FALSE(piegaPerStencil(QImage(1, 1, QImage::Format_ARGB32),
                               StencilSuMisura::perGiri({10, 8}, {{0, 24}, {8, 24}}, 0, 0)));
}

// The bent picture's ends lie where the paper points of the design's side edges say, along
// the whole height.
TEST(StencilSuMisura, TheBentPictureEndsAtThePaperPointsOfItsSides) {
  const StencilSuMisura cono = StencilSuMisura::perGiri({10, 8}, {{0, 30}, {8, 36}}, 0, 0);
  const std::optional<StencilPiegato> bent = piegaPerStencil(pieno(), cono);
  ASSERT_TRUE(bent);
  const QRectF carta = cono.cartaCm();
  const double a = 10;  // pixels per cm: 80 for the design's 8
  const QImage& image = bent->immagine;
  const auto alfa = [&](double x, double y) {
    const QPoint at(int(std::floor(x)), int(std::floor(y)));
    return image.rect().contains(at) ? qAlpha(image.pixel(at)) : 0;
  };
  for (const double u : {0.0, 1.0})
    for (const double h : {1.0, 4.0, 7.0}) {
      const QPointF p = (cono.sullaCarta(u, h) - carta.topLeft()) * a;
      const double inward = u == 0 ? 2.5 : -2.5;
      EXPECT_EQ(alfa(p.x() + inward, p.y()), 255) << u << ' ' << h;
      EXPECT_EQ(alfa(p.x() - inward, p.y()), 0) << u << ' ' << h;
    }
}

// 240 x 80 pixels for 24 x 8 cm: the left half black, the right half white.
QImage meta() {
  QImage halves(240, 80, QImage::Format_ARGB32_Premultiplied);
  halves.fill(Qt::white);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) halves.setPixel(x, y, qRgb(0, 0, 0));
  return halves;
}

TEST(StencilSuMisura, AWholeGirthWrapsPastTheSeamAndMarksTheFlap) {
  const StencilSuMisura m = StencilSuMisura::perGiri({24, 8}, {{0, 24}, {8, 24}}, 0.5, 2);
  ASSERT_TRUE(m.giroIntero());
  EXPECT_DOUBLE_EQ(m.finoA(), 1 + 2.0 / 24);
  const std::optional<StencilPiegato> cut = piegaPerStencil(meta(), m);
  ASSERT_TRUE(cut);
  EXPECT_NEAR(cut->cartaCm.width(), 26, 1e-9);
  const QImage& im = cut->immagine;
  EXPECT_EQ(im.width(), 260);
  EXPECT_EQ(im.pixel(10, 40), qRgb(255, 255, 255)) << "the paper starts at the seam, half way";
  EXPECT_EQ(im.pixel(130, 40), qRgb(0, 0, 0));
  EXPECT_EQ(im.pixel(250, 40), qRgb(255, 255, 255)) << "the flap repeats the start";
  // The flap's line at u = 1 (x 240): dashes 0.5 cm (5 px) long, 2 px wide, drawn on the
  // white start of the flap; the gaps between them show the design.
  EXPECT_EQ(im.pixel(240, 2), qRgb(0, 0, 0));
  EXPECT_EQ(im.pixel(240, 7), qRgb(255, 255, 255));
  EXPECT_EQ(im.pixel(240, 12), qRgb(0, 0, 0));
  EXPECT_EQ(im.pixel(243, 2), qRgb(255, 255, 255));
  // No flap: no line and no room past u = 1.
  const std::optional<StencilPiegato> senza =
      piegaPerStencil(meta(), StencilSuMisura::perGiri({24, 8}, {{0, 24}}, 0.5, 0));
  ASSERT_TRUE(senza);
  EXPECT_EQ(senza->immagine.width(), 240);
}

TEST(StencilSuMisura, TheSeamWrapsOnlyAWholeGirth) {
  // At u = 0.9 the seam 0.25 reads the design at 1.15: round again to its black start on a
  // whole girth; clamped to its white right edge on a design that covers half the girth.
  const std::optional<StencilPiegato> intero =
      piegaPerStencil(meta(), StencilSuMisura::perGiri({24, 8}, {{0, 24}}, 0.25, 0));
  ASSERT_TRUE(intero);
  EXPECT_EQ(intero->immagine.pixel(216, 40), qRgb(0, 0, 0));
  const std::optional<StencilPiegato> meta_ =
      piegaPerStencil(meta(), StencilSuMisura::perGiri({24, 8}, {{0, 48}}, 0.25, 0));
  ASSERT_TRUE(meta_);
  EXPECT_EQ(meta_->immagine.pixel(216, 40), qRgb(255, 255, 255));
  EXPECT_EQ(meta_->immagine.pixel(24, 40), qRgb(0, 0, 0));  // 0.1 + 0.25: still the black half
}

TEST(StencilSuMisura, TheLongerSideStaysWithin4096Pixels) {
  QImage grande(6000, 2000, QImage::Format_ARGB32_Premultiplied);
  grande.fill(Qt::black);
  for (const auto& giri :
       {std::vector<GiroMisurato>{{0, 40}}, std::vector<GiroMisurato>{{0, 36}, {10, 44}}}) {
    const std::optional<StencilPiegato> p =
        piegaPerStencil(grande, StencilSuMisura::perGiri({30, 10}, giri, 0, 0));
    ASSERT_TRUE(p);
    EXPECT_LE(std::max(p->immagine.width(), p->immagine.height()), 4096);
    EXPECT_GE(std::max(p->immagine.width(), p->immagine.height()), 4095);
  }
}

// A limb along the mesh's y axis, sections 0..10 units with girths 20 + h units and width
// 6; the sheet shows it at 20 px per unit from (100, 50).
GeometriaMetro arto() {
  GeometriaMetro g;
  for (int h = 0; h <= 10; ++h) g.sezioni.push_back(SezioneMetro{double(h), 20.0 + h, 6, {}});
  return g;
}

QPointF diritto(const Vettore3& p) {
  return QPointF(100 + 20 * p[0], 50 + 20 * p[1]);
}

TEST(StencilSuMisura, GirthsReadOffTheBodyUnderTheDesign) {
  // cm per unit 2, 10 px per cm: the axis's 10 units are 200 px, seen whole.
  const auto giri = giriDalCorpo(diritto, QRectF(70, 70, 60, 120), arto(), 2, 10);
  ASSERT_TRUE(giri);
  EXPECT_EQ(*giri, (std::vector<GiroMisurato>{{0, 42}, {6, 48}, {12, 54}}));
  const auto ruotato = [](double gradi) {
    return [gradi](const Vettore3& p) {
      const double a = gradi * std::numbers::pi / 180;
      return QPointF(100 - 20 * p[1] * std::sin(a), 50 + 20 * p[1] * std::cos(a));
    };
  };
  EXPECT_TRUE(giriDalCorpo(ruotato(15), QRectF(60, 70, 60, 120), arto(), 2, 10));
  struct Caso {
    std::function<QPointF(const Vettore3&)> toSheet;
    QRectF design;
    const char* why;
  };
  const Caso no[] = {
      {ruotato(25), QRectF(30, 70, 60, 120), "more than 20° from the vertical"},
      {ruotato(90), QRectF(0, 20, 60, 60), "lying across"},
      {[](const Vettore3& p) { return QPointF(100, 50 + 16 * p[1]); }, QRectF(70, 60, 60, 100),
       "foreshortened"},
      {diritto, QRectF(135, 70, 60, 120), "centre off the limb"},
      {diritto, QRectF(70, 200, 60, 100), "past the limb's end"},
      {[](const Vettore3&) { return QPointF(std::nan(""), 0); }, QRectF(70, 70, 60, 120), "not on the sheet"},
      {diritto, QRectF(70, 70, 0, 120), "no design"},
  };
  for (const Caso& c : no) EXPECT_FALSE(giriDalCorpo(c.toSheet, c.design, arto(), 2, 10)) << c.why;
  EXPECT_FALSE(giriDalCorpo(diritto, QRectF(70, 70, 60, 120), arto(), 0, 10));
  EXPECT_FALSE(giriDalCorpo(diritto, QRectF(70, 70, 60, 120), GeometriaMetro{}, 2, 10));
}

}  // namespace
}  // namespace orv::ui
