#include "zr_design/src/main_window.h"

#include <gtest/gtest.h>

#include "zr_design/src/app_main.h"

namespace zr {
namespace {

TEST(MainWindow, TitleSizeAndPlace) {
  MainWindow window;
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora Design"));
  EXPECT_EQ(window.geometry(), QRect(10, 10, 1280, 720));
}

TEST(StartOptions, ScreenshotPathIsTaken) {
  EXPECT_EQ(parseStartOptions({"--screenshot", "a.png"}).screenshotPath, QStringLiteral("a.png"));
  EXPECT_TRUE(parseStartOptions({"--screenshot"}).screenshotPath.isEmpty());
  EXPECT_TRUE(parseStartOptions({}).screenshotPath.isEmpty());
}

}  // namespace
}  // namespace zr
