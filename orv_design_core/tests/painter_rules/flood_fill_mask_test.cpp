#include "orv_design_core/src/painter_rules/flood_fill_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// The plain definition of the region, one pixel at a time: the seed and every pixel
// reachable through 4-neighbours whose inked state (alpha from 48) matches the seed's
// (alpha from 128) and whose colour stays within 22 of the seed's on each channel.
std::vector<std::uint8_t> referenceFill(const std::vector<std::uint8_t>& rgba, int w, int h, int x, int y) {
  std::vector<std::uint8_t> mask(std::size_t(w) * h, 0);
  const std::uint8_t* s = &rgba[(std::size_t(y) * w + x) * 4];
  const auto joins = [&](int px, int py) {
    const std::uint8_t* p = &rgba[(std::size_t(py) * w + px) * 4];
    return (p[3] >= 48) == (s[3] >= 128) && std::abs(p[0] - s[0]) <= 22 && std::abs(p[1] - s[1]) <= 22 &&
           std::abs(p[2] - s[2]) <= 22;
  };
  std::vector<std::pair<int, int>> open{{x, y}};
  mask[std::size_t(y) * w + x] = 1;
  while (!open.empty()) {
    const auto [cx, cy] = open.back();
    open.pop_back();
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      const int nx = cx + dx, ny = cy + dy;
      if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
      std::uint8_t& m = mask[std::size_t(ny) * w + nx];
      if (m || !joins(nx, ny)) continue;
      m = 1;
      open.emplace_back(nx, ny);
    }
  }
  return mask;
}

struct Picture {
  std::string name;
  int w, h;
  std::vector<std::uint8_t> rgba;
};

// Pictures whose regions have holes, notches opening both up and down, spirals and
// one-pixel rows and columns, with colours and alphas on both sides of the limits.
std::vector<Picture> pictures() {
  std::vector<Picture> out;
  const auto make = [&](std::string name, int w, int h, auto pixel) {
    Picture p{std::move(name), w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const std::array<std::uint8_t, 4> c = pixel(x, y);
        std::copy(c.begin(), c.end(), p.rgba.begin() + (std::size_t(y) * w + x) * 4);
      }
    }
    out.push_back(std::move(p));
  };
  std::mt19937 random(7);
  // Noise around the tolerance: values 100 +- 30, alpha around both thresholds.
  make("noise", 61, 47, [&](int, int) {
    const auto v = [&] { return std::uint8_t(70 + random() % 61); };
    const std::uint8_t alphas[] = {0, 47, 48, 100, 127, 128, 255, 255, 255};
    return std::array<std::uint8_t, 4>{v(), v(), v(), alphas[random() % 9]};
  });
  // Values at both ends of the channels, where a seed's window is cut at 0 or 255 and a
  // value just past the other end must not wrap round into it.
  make("channel ends", 67, 23, [&](int, int) {
    const std::uint8_t values[] = {0, 1, 21, 22, 23, 44, 45, 210, 211, 233, 234, 254, 255};
    const auto v = [&] { return values[random() % 13]; };
    return std::array<std::uint8_t, 4>{v(), v(), v(), std::uint8_t(random() % 3 ? 255 : 0)};
  });
  // Mostly joining pixels with scattered blockers: long ragged runs.
  make("sparse walls", 80, 64, [&](int, int) {
    const bool wall = random() % 5 == 0;
    return std::array<std::uint8_t, 4>{std::uint8_t(wall ? 0 : 200), 200, 200, 255};
  });
  // Concentric walls with gaps alternately at the top and the bottom: the region winds
  // round every ring in turn.
  make("rings", 41, 37, [](int x, int y) {
    const int ring = std::min({x, y, 40 - x, 36 - y});
    const bool gap = x == 20 && y == (ring % 4 == 1 ? ring : 36 - ring);
    const bool wall = ring % 2 == 1 && !gap;
    return std::array<std::uint8_t, 4>{std::uint8_t(wall ? 255 : 10), 10, 10, 255};
  });
  // Combs from above and below: notches open away from every first run.
  make("combs", 50, 30, [](int x, int y) {
    const bool wall = (x % 4 == 1 && y < 25) || (x % 4 == 3 && y > 4);
    return std::array<std::uint8_t, 4>{40, 40, std::uint8_t(wall ? 90 : 40), 255};
  });
  make("one row", 37, 1, [](int x, int) {
    return std::array<std::uint8_t, 4>{std::uint8_t(x % 9 == 8 ? 0 : 128), 0, 0, 255};
  });
  make("one column", 1, 29, [](int, int y) {
    return std::array<std::uint8_t, 4>{0, 0, 0, std::uint8_t(y % 7 == 6 ? 255 : 0)};
  });
  return out;
}

TEST(FloodFillMask, MatchesThePlainFillFromEverySortOfSeed) {
  for (const Picture& p : pictures()) {
    const std::pair<int, int> seeds[] = {
        {0, 0},       {p.w - 1, p.h - 1},     {p.w / 2, p.h / 2}, {p.w - 1, 0},
        {0, p.h - 1}, {p.w / 3, 2 * p.h / 3}, {p.w / 5, p.h / 7}};
    for (const auto& [x, y] : seeds) {
      const auto mask = floodFillMask(p.rgba, p.w, p.h, x, y);
      ASSERT_TRUE(mask) << p.name;
      EXPECT_EQ(*mask, referenceFill(p.rgba, p.w, p.h, x, y)) << p.name << " from " << x << "," << y;
    }
  }
}

TEST(FloodFillMask, RegionsAboveTwelveMillionPixelsAreRefused) {
  // Transparent pixels all join: the region is the whole picture, or one column of it
  // behind an opaque wall.
  constexpr int kW = 4000;
  std::vector<std::uint8_t> rgba(std::size_t(kW) * 3001 * 4, 0);
  const auto exact = floodFillMask(rgba, kW, 3000, 10, 10);
  ASSERT_TRUE(exact);
  EXPECT_EQ(std::count(exact->begin(), exact->end(), 1), 12'000'000);
  EXPECT_FALSE(floodFillMask(rgba, kW, 3001, 10, 10));
  for (int y = 0; y < 3001; ++y) rgba[(std::size_t(y) * kW + 1) * 4 + 3] = 255;
  const auto column = floodFillMask(rgba, kW, 3001, 0, 2000);
  ASSERT_TRUE(column);
  EXPECT_EQ(std::count(column->begin(), column->end(), 1), 3001);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// A buffer kept between fills gives every fill the mask a fresh one would, whatever the
// fill before it marked: refused regions, regions of many short runs, other layer sizes.
TEST(FloodFillMaskBuffer, EachFillMatchesAFreshMask) {
  constexpr int kW = 64, kH = 48;
  std::vector<std::uint8_t> stripes(std::size_t(kW) * kH * 4, 0);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) stripes[(std::size_t(y) * kW + x) * 4 + 3] = (x % 2 || y % 7 == 0) ? 255 : 0;
  }
  std::vector<std::uint8_t> clear(std::size_t(kW) * kH * 4, 0);
  std::vector<std::uint8_t> small(std::size_t(8) * 8 * 4, 0);
  struct Fill {
    const std::vector<std::uint8_t>* rgba;
    int w, h, x, y;
  };
  const Fill fills[] = {{&stripes, kW, kH, 0, 1},  {&stripes, kW, kH, 1, 1}, {&clear, kW, kH, 5, 5},
                        {&stripes, kW, kH, 2, 3},  {&small, 8, 8, 3, 3},     {&stripes, kW, kH, 0, 0},
                        {&stripes, kW, kH, kW, 0}, {&stripes, kW, kH, 4, 4}};
  FloodFillMaskBuffer buffer;
  for (const Fill& f : fills) {
    const auto fresh = floodFillMask(*f.rgba, f.w, f.h, f.x, f.y);
    const std::vector<std::uint8_t>* reused = buffer.fill(*f.rgba, f.w, f.h, f.x, f.y);
    ASSERT_EQ(fresh.has_value(), reused != nullptr) << f.x << "," << f.y;
    if (fresh) {
      EXPECT_EQ(*reused, *fresh) << f.x << "," << f.y;
    }
  }
}

TEST(FloodFillMaskBuffer, ARefusedRegionLeavesNoMarksForTheNextFill) {
  constexpr int kW = 4000;
  std::vector<std::uint8_t> rgba(std::size_t(kW) * 3001 * 4, 0);
  FloodFillMaskBuffer buffer;
  EXPECT_EQ(buffer.fill(rgba, kW, 3001, 10, 10), nullptr);  // the whole transparent layer
  for (int y = 0; y < 3001; ++y) rgba[(std::size_t(y) * kW + 1) * 4 + 3] = 255;
  const std::vector<std::uint8_t>* column = buffer.fill(rgba, kW, 3001, 0, 2000);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(std::count(column->begin(), column->end(), 1), 3001);
}

}  // namespace
}  // namespace orv
