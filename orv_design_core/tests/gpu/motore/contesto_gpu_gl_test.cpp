#include "orv_design_core/src/gpu/motore/contesto_gpu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "orv_design_core/src/gpu/motore/gpu_image.h"

namespace orv {
namespace {

// An image of one premultiplied colour, of a size no other test uses.
GpuImage unColore(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 37 * 23; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
  return immagineDaRgbaPremoltiplicato(rgba.data(), 37, 23);
}

TEST(ContestoGpu, ASpareTextureIsTakenAgainUntilTheSparesAreLetGoAndImagesAfterThatStillHoldTheirPixels) {
  ContestoGpu* c = ContestoGpu::instance();
  if (!c) GTEST_SKIP() << "no OpenGL 3.3";
  EXPECT_EQ(ContestoGpu::seAvviato(), c);
  GLuint first = 0;
  {
    const GpuImage red = unColore(200, 20, 20);
    first = red->id();
  }
  const GLuint taken = c->prendiTexture(37, 23);
  EXPECT_EQ(taken, first) << "the released texture waits in the pool";
  c->rendiTexture(taken, 37, 23);

  c->liberaLeRiserve();
  EXPECT_FALSE(c->gl().glIsTexture(first)) << "the spare was deleted";
  const GpuImage green = unColore(20, 180, 40);
  const QImage read = comeQImage(green);
  ASSERT_EQ(read.size(), QSize(37, 23));
  EXPECT_EQ(read.pixel(0, 0), qRgb(20, 180, 40));
  EXPECT_EQ(read.pixel(36, 22), qRgb(20, 180, 40));
}

}  // namespace
}  // namespace orv
