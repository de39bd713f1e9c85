#include "orv_design_core/src/gpu/motore/livelli_uniti.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(LivelliUniti, TheBudgetDecidesHowManyPiecesMayExist) {
  EXPECT_EQ(LivelliUniti::pezziConsentiti(QSize(2000, 1500)), 11);
  EXPECT_EQ(LivelliUniti::pezziConsentiti(QSize(6000, 6000)), 0);
  EXPECT_EQ(LivelliUniti::pezziConsentiti(QSize(0, 10)), 0);
}

TEST(LivelliUniti, RestsThirtySecondsOnItsSteadyClock) {
  std::int64_t adesso = 5'000'000;
  LivelliUniti uniti([&] { return adesso; });
  EXPECT_FALSE(uniti.aRiposo());
  uniti.riposa();
  EXPECT_EQ(uniti.tenuti(), 0);
  adesso += 29'999'999;
  EXPECT_TRUE(uniti.aRiposo());
  adesso += 1;
  EXPECT_FALSE(uniti.aRiposo());
}

TEST(VistaSulloSchermo, OnlyUsable2DAffinesMakeAView) {
  const std::array<double, 16> ok{0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1, 0, 10.25, 4, 0, 1};
  const auto v = VistaSulloSchermo::daMatrice(ok);
  ASSERT_TRUE(v);
  EXPECT_EQ(*v, (VistaSulloSchermo{0.5, 0, 0, 0.5, 10.25, 4}));
  auto perspective = ok;
  perspective[3] = 0.001;
  auto flat = ok;
  flat[5] = 0;
  auto nan = ok;
  nan[0] = std::nan("");
  for (const auto& m : {perspective, flat, nan}) EXPECT_FALSE(VistaSulloSchermo::daMatrice(m));
  EXPECT_EQ(v->_matrice(10.25, 4), ok);
}

TEST(VistaSulloSchermo, WholePixelPansKeepThePose) {
  const VistaSulloSchermo base{0.5, 0, 0, 0.5, 10.25, 4.0};
  struct Case {
    VistaSulloSchermo other;
    bool same;
  };
  const Case cases[] = {
      {{0.5, 0, 0, 0.5, 13.25, -2.0}, true},        {{0.5, 0, 0, 0.5, 10.75, 4.0}, false},
      {{0.5, 0, 0, 0.5, 10.259, 4.0}, true},        {{0.5, 0, 0, 0.5, 10.25, 4.995}, true},
      {{0.5000001, 0, 0, 0.5, 10.25, 4}, true},     {{0.51, 0, 0, 0.5, 10.25, 4}, false},
      {{std::nan(""), 0, 0, 0.5, 10.25, 4}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(base.stessaPosa(c.other), c.same) << c.other.a << " " << c.other.tx;
}

TEST(VistaSulloSchermo, PieceSpaceAndItsInverse) {
  const VistaSulloSchermo v{0.5, 0.1, -0.2, 0.4, 10.25, 4.5};
  const QRect box = v.copre(QRectF(0, 0, 100, 50));
  EXPECT_EQ(box, QRect(-10, 0, 61, 31));
  const QTransform round = v.nelPezzo() * v.dalPezzo();
  EXPECT_NEAR(round.m11(), 1, 1e-12);
  EXPECT_NEAR(round.m12(), 0, 1e-12);
  EXPECT_NEAR(round.dx(), 0, 1e-12);
  EXPECT_NEAR(round.dy(), 0, 1e-12);
}

}  // namespace
}  // namespace orv
