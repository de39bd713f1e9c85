#include "platform/src/base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv {
namespace {

TEST(DoubleText, ShortestWithFraction) {
  EXPECT_EQ(doubleText(2.5), QStringLiteral("2.5"));
  EXPECT_EQ(doubleText(6), QStringLiteral("6.0"));
  EXPECT_EQ(doubleText(-0.1), QStringLiteral("-0.1"));
  EXPECT_EQ(doubleText(1e21), QStringLiteral("1e+21"));
  EXPECT_EQ(doubleText(std::nan("")), QStringLiteral("NaN"));
  EXPECT_EQ(doubleText(-std::numeric_limits<double>::infinity()), QStringLiteral("-Infinity"));
}

}  // namespace
}  // namespace orv
