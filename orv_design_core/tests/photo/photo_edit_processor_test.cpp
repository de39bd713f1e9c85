#include "orv_design_core/src/photo/photo_edit_processor.h"

#include <gtest/gtest.h>

#include <functional>

#include "orv_design_core/tests/photo/photo_pixels.h"
#include "platform/testing/wait_task.h"

namespace orv {
namespace {

using testing::grey;
using testing::rgb;

std::array<int, 3> processed(std::array<int, 3> in, const std::function<void(PhotoEditParams&)>& set) {
  PhotoEditParams p;
  set(p);
  PhotoEditJob job = PhotoEditJob::of(p);
  job.pixels = {std::uint8_t(in[0]), std::uint8_t(in[1]), std::uint8_t(in[2]), 255};
  job.width = 1;
  job.height = 1;
  const auto out = PhotoEditProcessor::_processPhoto(job);
  return {out[0], out[1], out[2]};
}

TEST(PhotoEditProcessor, SlidersGiveTheirExactLevels) {
  struct Case {
    const char* name;
    std::array<int, 3> in;
    std::function<void(PhotoEditParams&)> set;
    std::array<int, 3> out;
  };
  const Case cases[] = {
      {"brightness", {128, 64, 32}, [](PhotoEditParams& p) { p.brightness = 0.5; }, {151, 87, 55}},
      {"contrast", {128, 64, 32}, [](PhotoEditParams& p) { p.contrast = 1; }, {128, 10, 0}},
      {"contrast keeps 15 %", {255, 0, 128}, [](PhotoEditParams& p) { p.contrast = -1; }, {147, 108, 128}},
      {"saturation", {200, 100, 50}, [](PhotoEditParams& p) { p.saturation = -1; }, {124, 124, 124}},
      {"highlights", {230, 230, 230}, [](PhotoEditParams& p) { p.highlights = 1; }, {177, 177, 177}},
      {"highlights leave the darks",
       {140, 140, 140},
       [](PhotoEditParams& p) { p.highlights = 1; },
       {140, 140, 140}},
      {"shadows", {40, 40, 40}, [](PhotoEditParams& p) { p.shadows = 1; }, {47, 47, 47}},
      {"warmth", {128, 128, 128}, [](PhotoEditParams& p) { p.warmth = 1; }, {148, 128, 113}},
      {"tiny warmth", {128, 128, 128}, [](PhotoEditParams& p) { p.warmth = 0.001; }, {128, 128, 128}},
      {"exposure", {128, 128, 128}, [](PhotoEditParams& p) { p.exposure = 1; }, {217, 217, 217}},
      {"black point", {128, 128, 128}, [](PhotoEditParams& p) { p.blackPoint = 0.5; }, {1, 1, 1}},
      {"black point colour", {200, 128, 100}, [](PhotoEditParams& p) { p.blackPoint = 0.5; }, {145, 1, 0}},
      {"clamped slider", {128, 64, 32}, [](PhotoEditParams& p) { p.brightness = 7; }, {174, 110, 78}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(processed(c.in, c.set), c.out);
  }
}

TEST(PhotoEditProcessor, VignetteDarkensOnlyBeyondTheInnerRing) {
  PhotoEditParams p;
  p.vignette = 1;
  PhotoEditJob job = PhotoEditJob::of(p);
  job.pixels = straightRgba(grey(101, 101, 128));
  job.width = 101;
  job.height = 101;
  const QImage out = imageFromStraightRgba(PhotoEditProcessor::_processPhoto(job), 101, 101);
  EXPECT_EQ(rgb(out, 50, 50)[0], 128);
  EXPECT_EQ(rgb(out, 0, 0)[0], 19);
  EXPECT_EQ(rgb(out, 100, 100)[0], 19);
  EXPECT_EQ(rgb(out, 68, 68)[0], 128);  // within 0.45 of the half-diagonal
}

TEST(PhotoEditProcessor, SharpeningStartsAboveTwoHundredthsOnInnerPixels) {
  // A bright centre on grey: only the centre's neighbourhood mean differs from it.
  QImage image = grey(3, 3, 100);
  image.setPixelColor(1, 1, QColor(200, 200, 200));
  const auto run = [&](double sharpness) {
    PhotoEditParams p;
    p.sharpness = sharpness;
    PhotoEditJob job = PhotoEditJob::of(p);
    job.pixels = straightRgba(image);
    job.width = 3;
    job.height = 3;
    return imageFromStraightRgba(PhotoEditProcessor::_processPhoto(job), 3, 3);
  };
  EXPECT_EQ(rgb(run(0.02), 1, 1)[0], 200);
  // amount 0.0165: 200 + (200 - 1000 / 9) x 0.0165 = 201.47
  EXPECT_EQ(rgb(run(0.03), 1, 1)[0], 201);
  EXPECT_EQ(rgb(run(1), 0, 0)[0], 100);  // borders are left as they are

  // The mean is the 3 x 3 block's sum over 9, centre included.
  const struct {
    int centre;
    int expected;
  } block[] = {{120, 138}, {80, 62}, {100, 100}};
  for (const auto& c : block) {
    QImage one = grey(3, 3, 100);
    one.setPixelColor(1, 1, QColor(c.centre, c.centre, c.centre));
    std::vector<std::uint8_t> px = straightRgba(one);
    PhotoEditProcessor::_unsharpMask(px, 3, 3, 1);
    EXPECT_EQ(px[(1 * 3 + 1) * 4], c.expected) << c.centre;
  }

  QImage thin = grey(2, 5, 100);
  std::vector<std::uint8_t> bytes = straightRgba(thin);
  const std::vector<std::uint8_t> before = bytes;
  PhotoEditProcessor::_unsharpMask(bytes, 2, 5, 1);
  EXPECT_EQ(bytes, before);
}

TEST(PhotoEditProcessor, TranslucentPixelsKeepTheirStraightColourAndNoGlowAppears) {
  // Processed as straight colour: a translucent pixel gets the opaque pixel's result, so
  // colour never climbs above alpha once premultiplied again.
  QImage image(3, 3, QImage::Format_RGBA8888);
  image.fill(QColor(0, 0, 0, 0));
  image.setPixelColor(1, 1, QColor(128, 64, 32, 64));
  image.setPixelColor(0, 0, QColor(128, 64, 32, 255));
  PhotoEditParams p;
  p.brightness = 0.5;
  p.sharpness = 1;
  const std::optional<QImage> out = testing::waitTask(PhotoEditProcessor::apply(image, p));
  ASSERT_TRUE(out);
  EXPECT_EQ(testing::rgba(*out, 0, 0), (std::array<int, 4>{151, 87, 55, 255}));
  const auto centre = testing::rgba(*out, 1, 1);
  EXPECT_EQ(centre[3], 64);
  const QImage pre = out->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* px = pre.constScanLine(y) + x * 4;
      for (int c = 0; c < 3; ++c) EXPECT_LE(px[c], px[3]) << x << "," << y;
    }
  EXPECT_EQ(testing::rgba(*out, 2, 2), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST(PhotoEditProcessor, ApplyHandsBackTheSameImageForZeroSlidersAndNoneWithoutPixels) {
  const QImage image = grey(4, 4, 50);
  const std::optional<QImage> same = testing::waitTask(PhotoEditProcessor::apply(image, PhotoEditParams{}));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->cacheKey(), image.cacheKey());
  PhotoEditParams p;
  p.exposure = 1;
  EXPECT_FALSE(testing::waitTask(PhotoEditProcessor::apply(QImage(), p)));
  const std::optional<QImage> changed = testing::waitTask(PhotoEditProcessor::apply(image, p));
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->size(), image.size());
  EXPECT_NE(rgb(*changed, 2, 2)[0], 50);
}

}  // namespace
}  // namespace orv
