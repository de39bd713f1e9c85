#include "orv_design_core/src/photo/foto_pronti.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

ImageHistogram flatAt(int level, std::uint32_t count = 1000) {
  ImageHistogram h;
  h.luminance[std::size_t(level)] = count;
  return h;
}

TEST(FotoPronti, AutomaticLevelsFromPercentiles) {
  const ToneLevels grey = livelliAuto(flatAt(128));
  EXPECT_EQ(grey, (ToneLevels{60, 190, 0.93, 0, 255}));

  const ImageHistogram empty;
  EXPECT_EQ(percentile(empty, 0.4), 0);
  EXPECT_EQ(percentile(empty, 0.5), 255);
  EXPECT_EQ(livelliAuto(empty), (ToneLevels{0, 255, 0.7, 0, 255}));

  ImageHistogram ends;
  ends.luminance[0] = 1;
  ends.luminance[255] = 1;
  EXPECT_EQ(livelliAuto(ends), (ToneLevels{0, 255, 1.6, 0, 255}));
}

TEST(FotoPronti, LooksBuildCompleteSetsFromTheHistogram) {
  const ImageHistogram grey = flatAt(128);
  const PhotoAdjustments stencil = pronto(FotoPronto::stencil, grey);
  EXPECT_EQ(stencil.levels.inputBlack, 128);
  EXPECT_EQ(stencil.levels.inputWhite, 158);
  EXPECT_EQ(stencil.params.contrast, 0.4);
  EXPECT_EQ(stencil.mono, MonoMix{});
  const PhotoAdjustments sketch = pronto(FotoPronto::schizzo, grey);
  EXPECT_EQ(sketch.levels, (ToneLevels{120, 158, 0.8, 0, 255}));

  EXPECT_EQ(pronto(FotoPronto::pelle, std::nullopt).levels, ToneLevels{});
  EXPECT_EQ(pronto(FotoPronto::stencil, std::nullopt).levels, (ToneLevels{50, 200, 1, 0, 255}));
  EXPECT_EQ(pronto(FotoPronto::schizzo, std::nullopt).levels, (ToneLevels{20, 170, 0.8, 0, 255}));
  EXPECT_EQ(pronto(FotoPronto::pelle, grey).levels, livelliAuto(grey));
  EXPECT_EQ(pronto(FotoPronto::pelle, grey).params.warmth, 0.08);

  // A bright photo: the white point's floor uses the black point before its clamp.
  const PhotoAdjustments bright = pronto(FotoPronto::schizzo, flatAt(200));
  EXPECT_EQ(bright.levels.inputBlack, 120);
  EXPECT_EQ(bright.levels.inputWhite, 230);
}

TEST(FotoPronti, RecognisesLooksAndAutomaticLevelsOnlyUntilTouched) {
  const ImageHistogram grey = flatAt(128);
  PhotoAdjustments look = pronto(FotoPronto::stencil, grey);
  EXPECT_EQ(qualePronto(look, grey), FotoPronto::stencil);
  EXPECT_FALSE(qualePronto(look, flatAt(90)));
  look.params.sharpness = 0.51;
  EXPECT_FALSE(qualePronto(look, grey));
  look.params.sharpness = 0.5;
  EXPECT_EQ(qualePronto(look, grey), FotoPronto::stencil);
  EXPECT_FALSE(qualePronto(PhotoAdjustments::identity(), grey));

  const PhotoAdjustments automatic = conAuto(PhotoAdjustments::identity(), grey);
  EXPECT_TRUE(eAuto(automatic, grey));
  EXPECT_FALSE(eAuto(automatic, std::nullopt));
  EXPECT_FALSE(eAuto(PhotoAdjustments::identity(), ImageHistogram{}));
  EXPECT_FALSE(eAuto(conAuto(PhotoAdjustments::identity(), flatAt(10)), grey));
}

}  // namespace
}  // namespace orv
