#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <cstdlib>

#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh_compositor.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

QByteArray jpegOf(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
  return testing::jpegOf(image);
}

QSize sizeOf(const QByteArray& bytes) {
  QImage image;
  image.loadFromData(bytes);
  return image.size();
}

TEST(StencilBokeh, RendersOnTheWorkingCopyOrTheFullCopyWithTheirCaps) {
  const QByteArray big = jpegOf(4000, 3000);
  auto session = orv::testing::waitTask(StencilBokehSession::prepare(big));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->working().width, 1280);
  EXPECT_EQ(session->working().height, 960);
  EXPECT_DOUBLE_EQ(session->radiusFor(1, false), 43.2);
  EXPECT_EQ(sizeOf(orv::testing::waitTask(session->render(1, 82, true))), QSize(1280, 960));
  const QByteArray final = orv::testing::waitTask(session->render(1, 95, false));
  EXPECT_EQ(sizeOf(final), QSize(3072, 2304));
  EXPECT_NEAR(session->radiusFor(1, true), 103.68, 1e-9);

  // A photo of at most 1280 px has no full copy: finals blur the working copy, cap 64.
  auto small = orv::testing::waitTask(StencilBokehSession::prepare(jpegOf(1000, 800)));
  ASSERT_TRUE(small);
  EXPECT_EQ(sizeOf(orv::testing::waitTask(small->render(1, 95, false))), QSize(1000, 800));
}

TEST(StencilBokeh, NothingToBlurDisposedOrUndecodableGivesTheSourceOrNothing) {
  const QByteArray tiny = jpegOf(20, 13);  // 13 x 0.045 < 0.6
  auto session = orv::testing::waitTask(StencilBokehSession::prepare(tiny));
  ASSERT_TRUE(session);
  EXPECT_EQ(orv::testing::waitTask(session->render(1)), tiny);

  const QByteArray photo = jpegOf(200, 150);
  auto other = orv::testing::waitTask(StencilBokehSession::prepare(photo));
  EXPECT_EQ(orv::testing::waitTask(other->render(0)), photo);
  EXPECT_NE(orv::testing::waitTask(other->render(1)), photo);
  other->dispose();
  EXPECT_EQ(orv::testing::waitTask(other->render(1)), photo);

  EXPECT_FALSE(orv::testing::waitTask(StencilBokehSession::prepare(QByteArrayLiteral("no photo"))));
}

TEST(StencilBokehCompositor, TheCentreStaysSharpAndTheCornersAreBackground) {
  const std::vector<float> s = _resolveSubject(101, 81);
  EXPECT_FLOAT_EQ(s[40 * 101 + 50], 1);
  EXPECT_FLOAT_EQ(s[0], 0);
  EXPECT_FLOAT_EQ(s[80 * 101 + 100], 0);

  // A box blur keeps a constant and spreads a spike evenly over its window.
  std::vector<float> spike(9 * 1, 0);
  spike[4] = 9;
  const std::vector<float> spread = _boxBlur(spike, 9, 1, 1, 1);
  EXPECT_FLOAT_EQ(spread[3], 3);
  EXPECT_FLOAT_EQ(spread[4], 3);
  EXPECT_FLOAT_EQ(spread[5], 3);
  EXPECT_FLOAT_EQ(spread[0], 0);
  const std::vector<float> flat(25, 0.5f);
  EXPECT_EQ(_boxBlur(flat, 5, 5, 2, 3), flat);
  EXPECT_EQ(_boxBlur(spike, 9, 1, 0, 3), spike);

  // The centre pixel keeps its colour; a corner takes the blurred background.
  BokehComposeJob job{.pixels = {}, .width = 64, .height = 48, .radius = 10, .jpegQuality = 100};
  job.pixels.assign(std::size_t(64) * 48 * 4, 0);
  for (std::size_t i = 0; i < job.pixels.size(); i += 4) {
    const int x = int(i / 4) % 64;
    const int y = int(i / 4) / 64;
    job.pixels[i] = x < 16 ? 255 : (std::abs(x - 32) <= 3 && std::abs(y - 24) <= 3 ? 40 : 0);
    job.pixels[i + 3] = 255;
  }
  QImage out;
  ASSERT_TRUE(out.loadFromData(composeBokehJpg(job)));
  EXPECT_NEAR(qRed(out.pixel(32, 24)), 40, 12);
  EXPECT_GT(qRed(out.pixel(20, 0)), 20);  // the red blurred past its edge
  EXPECT_LT(qRed(out.pixel(63, 0)), 12);  // and not across the whole frame
}

// The blur as written down, one row or column at a time: a running sum in double precision
// over a window of 2 x radius + 1 values, edge values repeated.
std::vector<float> plainBoxBlur(std::vector<float> values, int width, int height, int radius, int passes) {
  if (radius < 1) return values;
  const double window = 2.0 * radius + 1;
  const auto slide = [&](const float* in, float* out, int count, int stride) {
    const auto at = [&](int i) { return double(in[std::size_t(std::clamp(i, 0, count - 1)) * stride]); };
    double sum = at(0) * (radius + 1);
    for (int i = 1; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
      out[std::size_t(i) * stride] = float(sum / window);
      sum += at(i + radius + 1) - at(i - radius);
    }
  };
  std::vector<float> scratch(values.size());
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y)
      slide(values.data() + std::size_t(y) * width, scratch.data() + std::size_t(y) * width, width, 1);
    for (int x = 0; x < width; ++x) slide(scratch.data() + x, values.data() + x, height, width);
  }
  return values;
}

TEST(StencilBokehCompositor, TheBoxBlurGivesTheRunningSumsExactlyWhateverTheShape) {
  // Sizes that are and are not whole blocks of rows and columns, windows wider than the
  // picture, single rows and columns.
  struct Case {
    int width, height, radius, passes;
  };
  const Case cases[] = {{64, 48, 10, 3}, {67, 45, 5, 2}, {9, 1, 1, 1},   {1, 13, 3, 2}, {7, 11, 30, 3},
                        {30, 17, 1, 3},  {3, 3, 2, 1},   {41, 9, 40, 1}, {17, 23, 0, 3}};
  for (const Case& c : cases) {
    std::vector<float> values(std::size_t(c.width) * c.height);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = float((i * 2654435761u) % 1000) / 997.0f;
    EXPECT_EQ(_boxBlur(values, c.width, c.height, c.radius, c.passes),
              plainBoxBlur(values, c.width, c.height, c.radius, c.passes))
        << c.width << " x " << c.height << " radius " << c.radius << " passes " << c.passes;
  }
}

}  // namespace
}  // namespace orv::ui
