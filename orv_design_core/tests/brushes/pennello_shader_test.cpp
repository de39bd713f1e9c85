#include "orv_design_core/src/brushes/pennello_shader.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(AnniPelle, GrowthAndTintClampYears) {
  EXPECT_DOUBLE_EQ(crescitaAnniUv(0, 0.5), 0);
  EXPECT_DOUBLE_EQ(crescitaAnniUv(5, 0.5), 0.35);
  EXPECT_DOUBLE_EQ(crescitaAnniUv(25, 1), 1.4);
  EXPECT_DOUBLE_EQ(crescitaAnniUv(-3, 1), 0);
  EXPECT_DOUBLE_EQ(tintaAnniFascio(0, 10, 0.5), 1);
  EXPECT_DOUBLE_EQ(tintaAnniFascio(3, 10, 0.0005), 1);
  EXPECT_DOUBLE_EQ(tintaAnniFascio(3, 0, 0.5), 1);
  EXPECT_NEAR(tintaAnniFascio(3, 10, 0.5), 1 / (2.4 * 2.4), 1e-12);
  EXPECT_NEAR(tintaAnniFascio(12, 40, 0.5), 1 / (2.4 * 2.4), 1e-12);
}

}  // namespace
}  // namespace orv
