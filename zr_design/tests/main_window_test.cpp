#include "zr_design/src/main_window.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "platform/src/provider_container.h"
#include "zr_design/src/app_main.h"

namespace zr {
namespace {

using orv::ui::CanvasStateAccessors;

struct Studio {
  orv::ProviderContainer container{
      {orv::ui::canvasHostConfigProvider.overrideWithValue(orv::ui::CanvasHostConfig{})}};
  MainWindow window{container};

  orv::ui::DesignCanvasArea& area() { return window.designScreen()->canvasArea(); }
  std::size_t strokes() {
    return (*CanvasStateAccessors(window.designScreen()->state())._layers())[0]->strokes.size();
  }
  QPoint onSheet(QPointF offset) { return (area().viewerOrigin() + offset).toPoint(); }
};

TEST(MainWindow, TitleSizeAndPlace) {
  Studio studio;
  EXPECT_EQ(studio.window.windowTitle(), QStringLiteral("Velmora Design"));
  EXPECT_EQ(studio.window.geometry(), QRect(10, 10, 1280, 720));
}

TEST(MainWindow, TheSheetTakesInkFromTheMouseAndATwoFingerTapUndoesIt) {
  Studio studio;
  studio.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&studio.window));
  const QPoint from = studio.onSheet({80, 200});
  const QPoint to = studio.onSheet({320, 260});
  QTest::mousePress(&studio.area(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 24; ++i) QTest::mouseMove(&studio.area(), from + (to - from) * i / 24, 5);
  QTest::mouseRelease(&studio.area(), Qt::LeftButton, {}, to);
  ASSERT_EQ(studio.strokes(), 1u);
  QApplication::processEvents();
  const QImage frame = studio.window.grab().toImage();
  const QPoint middle = studio.area().mapTo(&studio.window, (from + to) / 2);
  int ink = 0;
  for (int dx = -3; dx <= 3; ++dx) {
    for (int dy = -3; dy <= 3; ++dy) ink += qGray(frame.pixel(middle + QPoint(dx, dy))) < 100;
  }
  EXPECT_GT(ink, 3) << "the stroke shows where the mouse went";

  QPointingDevice* touch = QTest::createTouchDevice();
  const QPoint a = studio.onSheet({400, 300});
  const QPoint b = studio.onSheet({500, 300});
  QTest::touchEvent(&studio.area(), touch).press(0, a).press(1, b);
  QTest::touchEvent(&studio.area(), touch).release(0, a).release(1, b);
  QApplication::processEvents();
  EXPECT_EQ(studio.strokes(), 0u) << "a quick two-finger tap undoes the stroke";
}

TEST(StartOptions, ScreenshotPathIsTaken) {
  EXPECT_EQ(parseStartOptions({"--screenshot", "a.png"}).screenshotPath, QStringLiteral("a.png"));
  EXPECT_TRUE(parseStartOptions({"--screenshot"}).screenshotPath.isEmpty());
  EXPECT_TRUE(parseStartOptions({}).screenshotPath.isEmpty());
}

}  // namespace
}  // namespace zr
