#include "orv_canvas_ui/src/features/design/design_screen.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/canvas_state_accessors.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

// The darkest channel of a pixel: ink is dark, paper and scene are light.
int darkness(QRgb pixel) {
  return 255 - std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

int inkPixelsAlong(const QImage& frame, QPoint from, QPoint to) {
  int ink = 0;
  for (int x = from.x(); x <= to.x(); ++x) {
    for (int dy = -3; dy <= 3; ++dy) {
      if (darkness(frame.pixel(x, from.y() + dy)) > 128) ++ink;
    }
  }
  return ink;
}

struct ScreenFixture {
  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  std::unique_ptr<DesignScreen> screen;

  explicit ScreenFixture(DesignScreen::Ids ids = {}) {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    screen = std::make_unique<DesignScreen>(std::move(services), std::move(ids));
    screen->resize(900, 700);
    screen->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
  }
  DesignScreenState& state() { return screen->state(); }
  DesignCanvasArea& area() { return screen->canvasArea(); }
  // A point of the sheet in the canvas area, `offset` from the sheet's top-left.
  QPoint onSheet(QPointF offset) { return (area().viewerOrigin() + offset).toPoint(); }
};

TEST(DesignScreen, MountedAloneItShowsTheWhiteMotherSheetWithOneLayer) {
  ScreenFixture f;
  CanvasStateAccessors a(f.state());
  ASSERT_EQ(a._layers()->length(), 1u);
  EXPECT_EQ(a._tool(), DrawTool::pan);
  const QImage frame = f.area().grab().toImage();
  EXPECT_EQ(frame.pixel(f.onSheet({20, 20})), 0xFFFFFFFFu);
  EXPECT_NE(frame.pixel(2, 2), 0xFFFFFFFFu) << "the scene around the sheet is grey";
}

TEST(DesignScreen, AMouseDragOnTheSheetDrawsOneStrokeThatStaysInk) {
  ScreenFixture f;
  CanvasStateAccessors(f.state())._tool(DrawTool::pen);
  const QPoint from = f.onSheet({60, 120});
  const QPoint to = f.onSheet({260, 120});
  QTest::mousePress(&f.area(), Qt::LeftButton, {}, from);
  for (int i = 1; i <= 20; ++i) {
    f.timers.advance(8000);
    QTest::mouseMove(&f.area(), from + (to - from) * i / 20);
  }
  QTest::mouseRelease(&f.area(), Qt::LeftButton, {}, to);
  const DesignLayerPtr layer = (*CanvasStateAccessors(f.state())._layers())[0];
  ASSERT_EQ(layer->strokes.size(), 1u);
  // The stroke lies where the pointer went, in the sheet's coordinates.
  EXPECT_NEAR(layer->strokes[0]->points.front().position().x(), 60, 2);
  EXPECT_NEAR(layer->strokes[0]->points.front().position().y(), 120, 2);
  QApplication::processEvents();
  const QImage frame = f.area().grab().toImage();
  EXPECT_GT(inkPixelsAlong(frame, from + QPoint(10, 0), to - QPoint(10, 0)), 150);
  EXPECT_EQ(inkPixelsAlong(frame, from + QPoint(10, 80), to + QPoint(-10, 80)), 0) << "ink only on its line";
}

}  // namespace
}  // namespace orv::ui
