#include "orv_design_core/src/surface/image_blend_mode.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(ImageBlendMode, NamesRoundTripInStoredOrder) {
  const char* expected[] = {"normal",    "darken",     "multiply",    "colorBurn", "lighten",
                            "screen",    "colorDodge", "linearDodge", "overlay",   "softLight",
                            "hardLight", "vividLight", "linearLight", "pinLight",  "difference",
                            "exclusion", "hue",        "saturation",  "color",     "luminosity"};
  ASSERT_EQ(allImageBlendModes().size(), 20u);
  for (int i = 0; i < kImageBlendModeCount; ++i) {
    const ImageBlendMode mode = allImageBlendModes()[i];
    EXPECT_EQ(static_cast<int>(mode), i);
    EXPECT_EQ(imageBlendModeName(mode), QString::fromLatin1(expected[i]));
    EXPECT_EQ(imageBlendModeFromName(QString::fromLatin1(expected[i])), mode);
  }
}

TEST(ImageBlendMode, UnknownNamesReadAsNormal) {
  for (const char* name : {"", "Multiply", "overlay ", "plusLighter", "srcOver"}) {
    EXPECT_EQ(imageBlendModeFromName(QString::fromLatin1(name)), ImageBlendMode::normal) << name;
  }
}

}  // namespace
}  // namespace orv
