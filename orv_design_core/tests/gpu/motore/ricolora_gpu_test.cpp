#include "orv_design_core/src/gpu/motore/ricolora_gpu.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

std::array<double, 3> applica(const std::array<float, 20>& m, std::array<double, 3> c) {
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i)
    out[i] = m[i * 5] * c[0] + m[i * 5 + 1] * c[1] + m[i * 5 + 2] * c[2] + m[i * 5 + 4] / 255;
  return out;
}

TEST(MatriceRicolora, SeedBecomesFillLineStaysAndBetweenMovesInProportion) {
  const auto m = matriceRicolora(Ricolora{{255, 255, 255}, {0, 0, 0}}, {1, 0, 0});
  const auto white = applica(m, {1, 1, 1});
  const auto black = applica(m, {0, 0, 0});
  const auto grey = applica(m, {0.5, 0.5, 0.5});
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(white[i], i == 0 ? 1 : 0, 1e-6);
    EXPECT_NEAR(black[i], 0, 1e-6);
    EXPECT_NEAR(grey[i], i == 0 ? 0.5 : 0, 1e-6);
  }
  EXPECT_EQ(m[18], 1.0f);
  // Seed and line alike: every pixel shifts by fill - seed.
  const auto same = matriceRicolora(Ricolora{{51, 51, 51}, {51, 51, 51}}, {0.2, 0.2, 1});
  EXPECT_NEAR(applica(same, {0.5, 0.5, 0.5})[2], 1.3, 1e-6);
}

}  // namespace
}  // namespace orv
