#include "zr_design/src/engine_host.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QWidget>

#include "zr_design/src/main_window.h"
#include "zr_design/tests/core/auth/auth_test_support.h"
#include "zr_design/tests/studio_fixture.h"

namespace zr {
namespace {

using testing::waitUntil;

class EngineHostTest : public testing::StudioTest {};

TEST_F(EngineHostTest, ShowsTheStudioAtTheRunnersSizeAndAnswersItsNativeWindow) {
  start();
  EngineHost host(std::move(container), 1100, 700);
  EXPECT_EQ(host.window()->size(), QSize(1100, 700));
  EXPECT_TRUE(host.window()->isVisible());
  EXPECT_NE(host.viewWindow(), 0u);
  EXPECT_EQ(host.viewWindow(), quintptr(host.window()->winId()));
  for (const char* name : {"deep_links", "file_selector", "secure_storage"})
    host.registerPlugin(QString::fromLatin1(name));
  EXPECT_EQ(host.plugins(), QStringList({"deep_links", "file_selector", "secure_storage"}));
  EXPECT_GT(EngineHost::dpi(), 0u);
}

TEST_F(EngineHostTest, EachFrameAskedForIsAnsweredOnceShownOrHidden) {
  start();
  EngineHost host(std::move(container), 800, 600);
  EXPECT_EQ(host.window()->size(), QSize(MainWindow::kMinWidth, MainWindow::kMinHeight))
      << "a smaller size asked for gives the studio's smallest window";
  int frames = 0;
  host.onNextFrame([&] { ++frames; });
  ASSERT_TRUE(waitUntil([&] { return frames == 1; }));
  QTest::qWait(50);
  EXPECT_EQ(frames, 1) << "a callback is called once";

  // A redraw asked for gives the next frame; two callbacks waiting are both called.
  int second = 0;
  host.onNextFrame([&] { ++second; });
  host.onNextFrame([&] { ++second; });
  host.forceRedraw();
  ASSERT_TRUE(waitUntil([&] { return second == 2; }));

  // The runner keeps its window hidden until the first frame: that frame is drawn offscreen.
  host.window()->hide();
  bool hidden = false;
  host.onNextFrame([&] { hidden = true; });
  EXPECT_TRUE(waitUntil([&] { return hidden; }));
}

TEST_F(EngineHostTest, TheWindowGoesBeforeTheContainerItReads) {
  start();
  auto host = std::make_unique<EngineHost>(std::move(container), 640, 480);
  QPointer<QWidget> window = host->window();
  int frames = 0;
  host->onNextFrame([&] { ++frames; });
  host.reset();
  EXPECT_TRUE(window.isNull());
  QTest::qWait(50);
  EXPECT_EQ(frames, 0) << "nothing is called back after the host is gone";
}

}  // namespace
}  // namespace zr
