#include "orv_design_core/src/photo/photo_adjustments.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(PhotoAdjustments, IdentityHasTheDefaultsOfEveryPart) {
  const PhotoAdjustments& a = PhotoAdjustments::identity();
  EXPECT_EQ(a.params, PhotoEditParams{});
  const ToneKnots line{QPointF(0, 0), QPointF(255, 255)};
  for (const ToneKnots* curve : {&a.master, &a.red, &a.green, &a.blue}) EXPECT_EQ(*curve, line);
  EXPECT_EQ(a.levels.inputBlack, 0);
  EXPECT_EQ(a.levels.inputWhite, 255);
  EXPECT_EQ(a.levels.gamma, 1);
  EXPECT_EQ(a.levels.outputBlack, 0);
  EXPECT_EQ(a.levels.outputWhite, 255);
  EXPECT_FALSE(a.mono);

  const PhotoFilters& f = a.filters;
  EXPECT_EQ(f.rumore, 0);
  EXPECT_EQ(f.nitidezza, 0);
  EXPECT_EQ(f.raggio, 2);
  EXPECT_EQ(f.sogliaNitidezza, 0);
  for (const HueShift& h : f.tinte) EXPECT_EQ(h, HueShift{});
  EXPECT_EQ(f.ombre, ToneBalance{});
  EXPECT_EQ(f.medi, ToneBalance{});
  EXPECT_EQ(f.luci, ToneBalance{});
  EXPECT_TRUE(f.mantieniLuminosita);
  EXPECT_EQ(f.posterizza, 0);
  EXPECT_FALSE(f.soglia);
  EXPECT_EQ(f.tonalita, 0);
  EXPECT_FALSE(f.colora);
  EXPECT_EQ(f.forzaColora, 0.3);
  EXPECT_EQ(f.neutri, HueShift{});
}

TEST(PhotoAdjustments, EqualityComparesEveryPart) {
  PhotoAdjustments a;
  EXPECT_EQ(a, PhotoAdjustments::identity());
  a.mono = MonoMix{};
  EXPECT_NE(a, PhotoAdjustments::identity());
  EXPECT_EQ(*a.mono, (MonoMix{0.3, 0.59, 0.11}));
  PhotoAdjustments b;
  b.filters.tinte[7].lum = 0.1;
  EXPECT_NE(b, PhotoAdjustments::identity());
  PhotoAdjustments c;
  c.red = {QPointF(0, 10), QPointF(255, 255)};
  EXPECT_NE(c, PhotoAdjustments::identity());
}

}  // namespace
}  // namespace orv
