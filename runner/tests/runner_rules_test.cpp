#include "runner/windows/runner_rules.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(Win32RunnerRules, ArgumentsBecomeUtf8OrNothing) {
  EXPECT_EQ(Utf16ToUtf8(nullptr), "");
  EXPECT_EQ(Utf16ToUtf8(u""), "");
  EXPECT_EQ(Utf16ToUtf8(u"--open"), "--open");
  EXPECT_EQ(Utf16ToUtf8(u"caffè 🖋"), "caffè 🖋");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  EXPECT_EQ(Utf16ToUtf8(lone), "");
  const char16_t trailing[] = {u'a', 0xDC00, 0};
  EXPECT_EQ(Utf16ToUtf8(trailing), "");
}

TEST(Win32RunnerRules, TheWindowFollowsTheMonitorsDpi) {
  EXPECT_EQ(ScaledFrame(10, 10, 1280, 720, 96), (WindowFrame{10, 10, 1280, 720}));
  EXPECT_EQ(ScaledFrame(10, 10, 1280, 720, 144), (WindowFrame{15, 15, 1920, 1080}));
  EXPECT_EQ(ScaledFrame(10, 10, 1280, 720, 120), (WindowFrame{12, 12, 1600, 900}));
}

TEST(Win32RunnerRules, TheTitleBarFollowsTheTheme) {
  EXPECT_EQ(DarkTitleBarFor(0u), true);
  EXPECT_EQ(DarkTitleBarFor(1u), false);
  EXPECT_EQ(DarkTitleBarFor(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace runner
