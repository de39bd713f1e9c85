#include "orv_design_core/src/flood_fill_mask.h"

#include <gtest/gtest.h>

#include <numeric>

namespace orv {
namespace {

std::vector<std::uint8_t> uniform(int w, int h, std::array<std::uint8_t, 4> rgba) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), rgba.begin(), rgba.end());
  return bytes;
}

int regionSize(const std::vector<std::uint8_t>& mask) {
  return std::accumulate(mask.begin(), mask.end(), 0);
}

TEST(FloodFillMask, TransparentImageFillsEverything) {
  const auto rgba = uniform(10, 10, {0, 0, 0, 0});
  const auto mask = floodFillMask(rgba, 10, 10, 3, 7);
  ASSERT_TRUE(mask);
  EXPECT_EQ(regionSize(*mask), 100);
}

TEST(FloodFillMask, SeedBelowTheInkedThresholdAmongInkedNeighbours) {
  const auto rgba = uniform(5, 5, {10, 10, 10, 100});
  const auto mask = floodFillMask(rgba, 5, 5, 2, 2);
  ASSERT_TRUE(mask);
  EXPECT_EQ(regionSize(*mask), 1);
}

TEST(FloodFillMask, ColourToleranceIsMeasuredFromTheSeed) {
  for (auto [red, joins] : {std::pair{22, true}, std::pair{23, false}}) {
    auto rgba = uniform(2, 1, {100, 50, 50, 255});
    rgba[4] = static_cast<std::uint8_t>(100 + red);
    const auto mask = floodFillMask(rgba, 2, 1, 0, 0);
    ASSERT_TRUE(mask);
    EXPECT_EQ((*mask)[1], joins ? 1 : 0) << red;
  }
}

TEST(FloodFillMask, SeedBoundsAndShortBuffers) {
  const auto rgba = uniform(4, 3, {0, 0, 0, 255});
  EXPECT_FALSE(floodFillMask(rgba, 4, 3, 4, 0));
  EXPECT_FALSE(floodFillMask(rgba, 4, 3, -1, 0));
  EXPECT_TRUE(floodFillMask(rgba, 4, 3, 3, 2));
  EXPECT_FALSE(floodFillMask(std::span(rgba).first(10), 4, 3, 0, 0));
  // The view's own start is honoured.
  EXPECT_TRUE(floodFillMask(std::span(rgba).subspan(4), 11, 1, 0, 0));
}

}  // namespace
}  // namespace orv
