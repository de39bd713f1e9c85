#include "platform/src/desktop_text_scale.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(DesktopTextScaleTest, GnomesPrintedFactorIsReadAsANumberOrNotAtAll) {
  const std::vector<std::pair<QByteArray, std::optional<double>>> cases = {
      {"1.0\n", 1.0},           {"1.25\n", 1.25},        {"2", 2.0},
      {"0.9\n", 0.9},           {"", std::nullopt},      {"0.0\n", std::nullopt},
      {"-1.5\n", std::nullopt}, {"nan\n", std::nullopt}, {"uint32 2\n", std::nullopt},
  };
  for (const auto& [printed, factor] : cases)
    EXPECT_EQ(textScaleFromGsettings(printed), factor) << printed.data();
}

}  // namespace
}  // namespace orv
