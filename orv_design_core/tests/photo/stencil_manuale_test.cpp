#include "orv_design_core/src/photo/stencil_manuale.h"

#include <gtest/gtest.h>

#include "orv_design_core/tests/photo/photo_pixels.h"

namespace orv {
namespace {

TEST(StencilManuale, PlanScalesTheRadiiAndClampsWhatReachesTheShaders) {
  StencilManualeParams p;
  p.pulizia = 0.04;
  EXPECT_FALSE(StencilManuale::piano(p, 10, 10, 1, StencilParte::tutto).pulizia);
  p.pulizia = 1;
  EXPECT_FALSE(StencilManuale::piano(p, 10, 10, 0.04, StencilParte::tutto).pulizia);  // scale raised to 0.05
  EXPECT_DOUBLE_EQ(*StencilManuale::piano(p, 10, 10, 0.5, StencilParte::tutto).pulizia, 0.5);

  EXPECT_DOUBLE_EQ(StencilManuale::piano(p, 10, 10, 0.1, StencilParte::tutto).dettagli, 0.5);

  p.spessore = 1;
  EXPECT_FALSE(StencilManuale::piano(p, 10, 10, 0.4, StencilParte::tutto).spessore);
  const auto erode = StencilManuale::piano(p, 10, 10, 0.5, StencilParte::tutto).spessore;
  ASSERT_TRUE(erode);
  EXPECT_EQ(erode->tipo, FiltroImmagine::Tipo::erosione);
  EXPECT_DOUBLE_EQ(erode->raggio, 0.5);
  p.spessore = -1;
  const auto dilate = StencilManuale::piano(p, 10, 10, 1, StencilParte::tutto).spessore;
  ASSERT_TRUE(dilate);
  EXPECT_EQ(dilate->tipo, FiltroImmagine::Tipo::dilatazione);
  EXPECT_DOUBLE_EQ(dilate->raggio, 1);

  p.zone = 7;
  EXPECT_EQ(StencilManuale::piano(p, 10, 10, 1, StencilParte::tutto).tone[10], 6);
  p.zone = 1;
  EXPECT_EQ(StencilManuale::piano(p, 10, 10, 1, StencilParte::tutto).edges[5], 2);

  p.ombre = true;
  const auto flags = [&](StencilParte parte) {
    const PianoStencil plan = StencilManuale::piano(p, 10, 10, 1, parte);
    return std::array<float, 2>{plan.edges[2], plan.edges[3]};
  };
  EXPECT_EQ(flags(StencilParte::tutto), (std::array<float, 2>{1, 1}));
  EXPECT_EQ(flags(StencilParte::linee), (std::array<float, 2>{1, 0}));
  EXPECT_EQ(flags(StencilParte::ombre), (std::array<float, 2>{0, 1}));
}

TEST(StencilManuale, PresetsOfTheModes) {
  EXPECT_EQ(StencilManualeParams::preset(StencilModo::base), StencilManualeParams{});
  EXPECT_EQ(StencilManualeParams::preset(StencilModo::contorni)->soglia, 0.35);
  EXPECT_EQ(StencilManualeParams::preset(StencilModo::realismo)->zone, 4);
  EXPECT_FALSE(StencilManualeParams::preset(StencilModo::colori));
  EXPECT_NE(hashOf(*StencilManualeParams::preset(StencilModo::realismo)), hashOf(StencilManualeParams{}));
}

TEST(StencilManuale, LightDarkMapTurnsDarkRedAndLightGreenKeepingAlpha) {
  QImage image(3, 1, QImage::Format_RGBA8888);
  image.setPixelColor(0, 0, QColor(0, 0, 0));
  image.setPixelColor(1, 0, QColor(255, 255, 255));
  image.setPixelColor(2, 0, QColor(0, 0, 0, 128));
  const QImage map = StencilManuale::mappaChiariScuri(image);
  EXPECT_EQ(testing::rgba(map, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(testing::rgba(map, 1, 0), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(testing::rgba(map, 2, 0)[3], 128);
}

}  // namespace
}  // namespace orv
