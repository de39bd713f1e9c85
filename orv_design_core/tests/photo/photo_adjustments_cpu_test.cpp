#include "orv_design_core/src/photo/photo_adjustments_cpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "orv_design_core/src/photo/image_histogram.h"
#include "orv_design_core/src/photo/photo_filters_cpu.h"
#include "orv_design_core/tests/photo/photo_pixels.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

using testing::flat;
using testing::grey;
using testing::rgb;

std::array<int, 3> coloured(std::array<int, 3> in, const std::function<void(PhotoFilters&)>& set) {
  PhotoFilters f;
  set(f);
  std::vector<std::uint8_t> px = testing::pixelBytes(in[0], in[1], in[2]);
  PhotoFiltersCpu::colore(px, f);
  return {px[0], px[1], px[2]};
}

TEST(PhotoFiltersCpu, ColourFiltersGiveTheirExactLevels) {
  struct Case {
    const char* name;
    std::array<int, 3> in;
    std::function<void(PhotoFilters&)> set;
    std::array<int, 3> out;
  };
  const Case cases[] = {
      {"hue rotation", {255, 0, 0}, [](PhotoFilters& f) { f.tonalita = 90; }, {128, 255, 0}},
      {"colourise grey",
       {128, 128, 128},
       [](PhotoFilters& f) {
         f.colora = true;
         f.tonalita = 30;
       },
       {166, 128, 90}},
      {"colourise red",
       {255, 0, 0},
       [](PhotoFilters& f) {
         f.colora = true;
         f.tonalita = 30;
       },
       {166, 128, 89}},
      {"neutrals warm", {128, 128, 128}, [](PhotoFilters& f) { f.neutri.hue = 1; }, {159, 128, 97}},
      {"neutrals light", {128, 128, 128}, [](PhotoFilters& f) { f.neutri.lum = 1; }, {192, 192, 192}},
      {"neutrals leave colour",
       {255, 0, 0},
       [](PhotoFilters& f) {
         f.neutri = HueShift{1, 0, 1};
       },
       {255, 0, 0}},
      {"red range hue", {255, 0, 0}, [](PhotoFilters& f) { f.tinte[0].hue = 1; }, {255, 128, 0}},
      {"red range grey", {255, 0, 0}, [](PhotoFilters& f) { f.tinte[0].sat = -1; }, {128, 128, 128}},
      {"orange is not the reds", {255, 128, 0}, [](PhotoFilters& f) { f.tinte[0].sat = -1; }, {255, 128, 0}},
      {"yellow range light", {255, 255, 0}, [](PhotoFilters& f) { f.tinte[2].lum = 1; }, {255, 255, 153}},
      {"shadow balance kept", {0, 0, 0}, [](PhotoFilters& f) { f.ombre.r = 1; }, {36, 0, 0}},
      {"shadow balance free",
       {0, 0, 0},
       [](PhotoFilters& f) {
         f.ombre.r = 1;
         f.mantieniLuminosita = false;
       },
       {51, 0, 0}},
      {"posterize 2", {100, 200, 128}, [](PhotoFilters& f) { f.posterizza = 2; }, {0, 255, 255}},
      {"posterize 4 mid", {128, 128, 128}, [](PhotoFilters& f) { f.posterizza = 4; }, {170, 170, 170}},
      {"posterize 4 dark", {64, 64, 64}, [](PhotoFilters& f) { f.posterizza = 4; }, {85, 85, 85}},
      {"posterize 1", {100, 100, 100}, [](PhotoFilters& f) { f.posterizza = 1; }, {100, 100, 100}},
      {"threshold below", {127, 127, 127}, [](PhotoFilters& f) { f.soglia = 0.5; }, {0, 0, 0}},
      {"threshold at", {128, 128, 128}, [](PhotoFilters& f) { f.soglia = 0.5; }, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(coloured(c.in, c.set), c.out);
  }
}

TEST(PhotoFiltersCpu, TransparentPixelsKeepTheirBytesThroughEveryFilter) {
  std::vector<std::uint8_t> px = {10, 20, 30, 0, 200, 100, 50, 255, 10, 20, 30, 0};
  PhotoFilters f;
  f.tonalita = 90;
  f.soglia = 0.5;
  PhotoFiltersCpu::colore(px, f);
  EXPECT_EQ(std::vector<std::uint8_t>(px.begin(), px.begin() + 4),
            (std::vector<std::uint8_t>{10, 20, 30, 0}));
  f.nitidezza = 2;
  const auto sharp = PhotoFiltersCpu::nitidezza(px, 3, 1, f);
  EXPECT_EQ(sharp[8], 10);
  const auto smooth = PhotoFiltersCpu::rumore(px, 3, 1, 1);
  EXPECT_EQ(smooth[0], 10);
  EXPECT_EQ(smooth[4], px[4]);  // its only neighbours are transparent
  // The blur reads them all the same.
  EXPECT_NE(PhotoFiltersCpu::gaussian(px, 3, 1, 1)[4], px[4]);
}

// The blur and the noise filter as their formulas read, in doubles, pixel by pixel.
struct Picture {
  std::vector<std::uint8_t> px;
  int w;
  int h;
  int at(int x, int y, int c) const {
    return px[(std::size_t(std::clamp(y, 0, h - 1)) * std::size_t(w) + std::size_t(std::clamp(x, 0, w - 1))) *
                  4 +
              std::size_t(c)];
  }
};

std::uint8_t roundedByte(double v) {
  return std::uint8_t(std::clamp(std::round(v), 0.0, 255.0));
}

std::vector<std::uint8_t> gaussianByFormula(const Picture& in, double sigma) {
  const int r = int(std::ceil(3 * sigma));
  double total = 0;
  for (int i = -r; i <= r; ++i) total += std::exp(-i * i / (2 * sigma * sigma));
  const auto k = [&](int i) { return std::exp(-i * i / (2 * sigma * sigma)) / total; };
  std::vector<double> across(in.px.size());
  for (int y = 0; y < in.h; ++y)
    for (int x = 0; x < in.w; ++x)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int i = -r; i <= r; ++i) sum += k(i) * in.at(x + i, y, c);
        across[(std::size_t(y) * std::size_t(in.w) + std::size_t(x)) * 4 + std::size_t(c)] = sum;
      }
  std::vector<std::uint8_t> out = in.px;
  for (int y = 0; y < in.h; ++y)
    for (int x = 0; x < in.w; ++x)
      for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int i = -r; i <= r; ++i) {
          const int yy = std::clamp(y + i, 0, in.h - 1);
          sum += k(i) * across[(std::size_t(yy) * std::size_t(in.w) + std::size_t(x)) * 4 + std::size_t(c)];
        }
        out[(std::size_t(y) * std::size_t(in.w) + std::size_t(x)) * 4 + std::size_t(c)] = roundedByte(sum);
      }
  return out;
}

std::vector<std::uint8_t> noiseByFormula(const Picture& in, double strength) {
  const double rs = 0.03 + 0.17 * strength;
  std::vector<std::uint8_t> out = in.px;
  for (int y = 0; y < in.h; ++y)
    for (int x = 0; x < in.w; ++x) {
      if (in.at(x, y, 3) == 0) continue;
      double sum[3] = {0, 0, 0};
      double weights = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if (in.at(x + dx, y + dy, 3) == 0) continue;
          double d2 = 0;
          for (int c = 0; c < 3; ++c) {
            const double d = (in.at(x + dx, y + dy, c) - in.at(x, y, c)) / 255.0;
            d2 += d * d;
          }
          const double weight = std::exp(-(dy * dy + dx * dx) / 5.12 - d2 / (2 * rs * rs));
          for (int c = 0; c < 3; ++c) sum[c] += weight * in.at(x + dx, y + dy, c) / 255.0;
          weights += weight;
        }
      for (int c = 0; c < 3; ++c)
        out[(std::size_t(y) * std::size_t(in.w) + std::size_t(x)) * 4 + std::size_t(c)] =
            roundedByte(sum[c] / weights * 255);
    }
  return out;
}

// Sums in single precision may round a value sitting on a half the other way, now and then.
void expectAlmostEqual(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
  ASSERT_EQ(got.size(), want.size());
  std::size_t off = 0;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_LE(std::abs(int(got[i]) - int(want[i])), 1) << "byte " << i;
    off += got[i] != want[i];
  }
  EXPECT_LE(off * 1000, got.size()) << off << " bytes differ";
}

TEST(PhotoFiltersCpu, BlurAndNoiseReductionFollowTheirFormulas) {
  // Noise with a scattering of transparent pixels, narrower than the widest kernel.
  Picture in{std::vector<std::uint8_t>(std::size_t(37) * 23 * 4), 37, 23};
  std::uint32_t s = 99;
  for (std::uint8_t& b : in.px) b = std::uint8_t((s = s * 1664525u + 1013904223u) >> 24);
  for (std::size_t i = 3; i < in.px.size(); i += 4)
    if (in.px[i] < 40) in.px[i] = 0;
  for (double sigma : {0.5, 2.0, 7.3, 20.0}) {
    SCOPED_TRACE(sigma);
    expectAlmostEqual(PhotoFiltersCpu::gaussian(in.px, in.w, in.h, sigma), gaussianByFormula(in, sigma));
  }
  for (double strength : {0.0, 0.5, 1.0}) {
    SCOPED_TRACE(strength);
    expectAlmostEqual(PhotoFiltersCpu::rumore(in.px, in.w, in.h, strength), noiseByFormula(in, strength));
  }
  const Picture line{std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}, 2, 1};
  EXPECT_EQ(PhotoFiltersCpu::gaussian(line.px, 2, 1, 3), gaussianByFormula(line, 3));
}

TEST(PhotoFiltersCpu, SharpeningThresholdLeavesFlatAreasAndSmallEdges) {
  // A row of 12 pixels stepping from `low` to `high` at x = 6.
  const auto step = [](int low, int high) {
    std::vector<std::uint8_t> px;
    for (int x = 0; x < 12; ++x) {
      const auto v = std::uint8_t(x < 6 ? low : high);
      px.insert(px.end(), {v, v, v, 255});
    }
    return px;
  };
  PhotoFilters f;
  f.nitidezza = 1;
  f.raggio = 2;
  f.sogliaNitidezza = 64;
  const auto strong = PhotoFiltersCpu::nitidezza(step(20, 240), 12, 1, f);
  EXPECT_EQ(strong[0], 20);     // flat
  EXPECT_EQ(strong[5 * 4], 0);  // the edge moves away from its blur
  const auto weak = PhotoFiltersCpu::nitidezza(step(100, 140), 12, 1, f);
  EXPECT_EQ(weak[5 * 4], 100);  // under 64 levels from the blur
  f.sogliaNitidezza = 0;
  EXPECT_LT(PhotoFiltersCpu::nitidezza(step(100, 140), 12, 1, f)[5 * 4], 100);
}

TEST(PhotoAdjustmentsCpu, RunsOnlyTheStagesThatHaveWork) {
  const QImage image = grey(6, 4, 128);
  const auto run = [&](const PhotoAdjustments& a) {
    return testing::waitTask(PhotoAdjustmentsCpu::apply(image, a));
  };

  PhotoAdjustments radius;
  radius.filters.raggio = 9;
  const std::optional<QImage> same = run(radius);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->cacheKey(), image.cacheKey());

  PhotoAdjustments curve = PhotoAdjustments::identity().withCurve(
      ToneChannel::master, {QPointF(0, 0), QPointF(64, 46), QPointF(192, 212), QPointF(255, 255)});
  EXPECT_EQ(rgb(*run(curve), 3, 2), (std::array<int, 3>{129, 129, 129}));

  PhotoAdjustments mix;
  mix.mono = MonoMix{};
  EXPECT_EQ(rgb(*testing::waitTask(PhotoAdjustmentsCpu::apply(flat(2, 2, 255, 0, 0), mix)), 1, 1),
            (std::array<int, 3>{77, 77, 77}));

  PhotoAdjustments all;
  all.params.brightness = 0.5;  // 128 -> 151
  all.levels = ToneLevels{0, 255, 1, 0, 127.5};
  all.filters.soglia = 0.25;
  EXPECT_EQ(rgb(*run(all), 0, 0), (std::array<int, 3>{255, 255, 255}));  // 151 -> 76, above 0.25

  PhotoAdjustments noise;
  noise.filters.rumore = 0.5;
  EXPECT_EQ(rgb(*run(noise), 2, 2), (std::array<int, 3>{128, 128, 128}));
  EXPECT_FALSE(testing::waitTask(PhotoAdjustmentsCpu::apply(QImage(), noise)));
}

TEST(ImageHistogram, CountsOpaqueEnoughPixelsOfAtMost256Pixels) {
  const std::vector<std::uint8_t> px = {10, 20, 30, 7, 10, 20, 30, 8, 255, 0, 0, 255};
  const ImageHistogram h = ImageHistogram::fromRgba(px);
  EXPECT_EQ(h.red[10], 1u);
  EXPECT_EQ(h.red[255], 1u);
  EXPECT_EQ(h.luminance[18], 1u);  // 0.299 x 10 + 0.587 x 20 + 0.114 x 30 = 18.1
  EXPECT_EQ(h.luminance[76], 1u);
  EXPECT_EQ(h.peak(ToneChannel::green), 1u);

  const auto total = [](const ImageHistogram& hist) {
    std::uint64_t n = 0;
    for (auto c : hist.luminance) n += c;
    return n;
  };
  EXPECT_EQ(total(*ImageHistogram::of(grey(256, 100, 40))), 25600u);
  EXPECT_EQ(total(*ImageHistogram::of(grey(512, 512, 40))), 65536u);
  EXPECT_EQ(ImageHistogram::of(flat(4, 4, 0, 0, 0, 0))->peak(ToneChannel::master), 0u);
  EXPECT_FALSE(testing::waitTask(ImageHistogram::compute(QImage())));
}

}  // namespace
}  // namespace orv
