#include "platform/src/plane_shrink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace orv {
namespace {

struct Plane {
  QSize picture;
  int step = 1;
  QSize samples;
  std::vector<std::uint8_t> values;

  PlaneOfSamples view() const { return {values.data(), samples.width(), samples, picture, step}; }
  int at(int x, int y) const { return values[std::size_t(y * samples.width() + x)]; }
};

// A plane of pseudo-random samples, or of one value when `fill` is 0 to 255.
Plane planeOver(QSize picture, int step, std::uint32_t seed, int fill = -1) {
  Plane p{
      picture, step, QSize((picture.width() + step - 1) / step, (picture.height() + step - 1) / step), {}};
  p.values.resize(std::size_t(p.samples.width() * p.samples.height()));
  std::uint32_t state = seed * 2654435761u + 1;
  for (auto& value : p.values) {
    state = state * 1664525u + 1013904223u;
    value = fill >= 0 ? std::uint8_t(fill) : std::uint8_t(state >> 24);
  }
  return p;
}

// The mean over each result sample's rectangle of the picture, pixel by pixel in doubles:
// every picture pixel shows the sample whose step × step square holds it.
std::vector<int> meansByPixels(const Plane& p, QSize size) {
  std::vector<int> means;
  const double sx = double(p.picture.width()) / size.width();
  const double sy = double(p.picture.height()) / size.height();
  for (int i = 0; i < size.height(); ++i)
    for (int j = 0; j < size.width(); ++j) {
      double sum = 0, area = 0;
      for (int py = 0; py < p.picture.height(); ++py) {
        const double h = std::min(py + 1.0, (i + 1) * sy) - std::max(double(py), i * sy);
        if (h <= 0) continue;
        for (int px = 0; px < p.picture.width(); ++px) {
          const double w = std::min(px + 1.0, (j + 1) * sx) - std::max(double(px), j * sx);
          if (w <= 0) continue;
          sum += w * h * p.at(px / p.step, py / p.step);
          area += w * h;
        }
      }
      means.push_back(int(std::floor(sum / area + 0.5 + 1e-9)));
    }
  return means;
}

std::vector<int> shrunk(const Plane& p, QSize size, bool weightsOnly = false) {
  std::vector<std::uint8_t> out(std::size_t(size.width() * size.height()), 7);
  const bool done = weightsOnly ? shrinkPlaneByAreaWeights(p.view(), out.data(), size.width(), size)
                                : shrinkPlaneByArea(p.view(), out.data(), size.width(), size);
  EXPECT_TRUE(done);
  return {out.begin(), out.end()};
}

TEST(PlaneShrink, EachSampleIsTheMeanOfTheAreaItCovers) {
  struct Case {
    QSize picture;
    int step;
    QSize size;
    int fill;
  };
  const Case cases[] = {
      {{16, 8}, 1, {4, 2}, -1},  // exact 4 × 4 boxes
      {{12, 8}, 2, {3, 2}, -1},  // chroma of an even picture, exact 2 × 2 boxes
      {{6, 6}, 1, {2, 3}, -1},   // boxes of 3 × 2
      {{7, 5}, 1, {3, 2}, -1},   // odd sizes, ratios 7/3 and 5/2
      {{9, 7}, 2, {4, 3}, -1},   // chroma of an odd picture: its last samples cover one pixel
      {{11, 4}, 2, {2, 2}, -1},   {{1, 1}, 1, {1, 1}, -1},  // a 1-pixel picture
      {{1, 1}, 2, {1, 1}, -1},                              // the chroma of a 1-pixel picture
      {{5, 1}, 1, {2, 1}, -1},                              // one row
      {{1, 7}, 1, {1, 3}, -1},                              // one column
      {{3, 3}, 2, {5, 4}, -1},                              // grown, not shrunk
      {{20, 20}, 1, {1, 1}, 255},  // 400 samples of 255 in one box: no overflow, no rounding up
      {{300, 2}, 1, {1, 1}, 255}, {{16, 16}, 1, {1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.picture.width() << "x" << c.picture.height() << " step " << c.step
                                      << " -> " << c.size.width() << "x" << c.size.height());
    for (std::uint32_t seed = 1; seed <= 3; ++seed) {
      const Plane p = planeOver(c.picture, c.step, seed, c.fill);
      EXPECT_EQ(shrunk(p, c.size), meansByPixels(p, c.size));
    }
  }
}

TEST(PlaneShrink, AnAlphaEdgeAveragesToItsShareOfTheBox) {
  // An alpha plane, opaque on the left 5 of 8 columns: the 4-wide boxes read 255 and 64.
  Plane p = planeOver({8, 4}, 1, 1, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) p.values[std::size_t(y * 8 + x)] = 255;
  EXPECT_EQ(shrunk(p, {2, 1}), (std::vector<int>{255, 64}));
  EXPECT_EQ(shrunk(p, {1, 1}), (std::vector<int>{159}));
}

TEST(PlaneShrink, TheBoxLoopGivesTheGeneralWeightsNumbers) {
  for (const QSize picture : {QSize(2400, 16), QSize(48, 36), QSize(30, 90), QSize(514, 8)}) {
    for (const int step : {1, 2}) {
      const Plane p = planeOver(picture, step, std::uint32_t(picture.width() + step));
      for (const int k : {1, 2, 3, 4}) {
        const QSize size(p.samples.width() / k, p.samples.height() / k);
        if (size.isEmpty() || p.samples.width() % k || p.samples.height() % k) continue;
        SCOPED_TRACE(::testing::Message()
                     << picture.width() << "x" << picture.height() << " step " << step << " box " << k);
        EXPECT_EQ(shrunk(p, size), shrunk(p, size, true));
      }
    }
  }
  // A box taller than 16-bit column sums hold: 300 rows of 255.
  const Plane tall = planeOver({2, 300}, 1, 1, 255);
  EXPECT_EQ(shrunk(tall, {1, 1}), (std::vector<int>{255}));
}

TEST(PlaneShrink, PlanesThatDoNotCoverTheirPictureAndEmptySizesWriteNothing) {
  const Plane p = planeOver({9, 7}, 2, 1);
  std::vector<std::uint8_t> out(16, 7);
  PlaneOfSamples wrong = p.view();
  wrong.samples = {4, 4};
  EXPECT_FALSE(shrinkPlaneByArea(wrong, out.data(), 4, {2, 2}));
  wrong = p.view();
  wrong.step = 1;
  EXPECT_FALSE(shrinkPlaneByArea(wrong, out.data(), 4, {2, 2}));
  EXPECT_FALSE(shrinkPlaneByArea(p.view(), out.data(), 4, {0, 2}));
  EXPECT_FALSE(shrinkPlaneByArea(p.view(), out.data(), 1, {2, 2}));
  EXPECT_FALSE(shrinkPlaneByArea({}, out.data(), 4, {2, 2}));
  EXPECT_EQ(out, std::vector<std::uint8_t>(16, 7));
}

}  // namespace
}  // namespace orv
