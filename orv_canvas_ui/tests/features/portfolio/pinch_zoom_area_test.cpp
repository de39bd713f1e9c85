#include "orv_canvas_ui/src/features/portfolio/pinch_zoom_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QTest>
#include <QTouchEvent>
#include <QWidget>
#include <vector>

#include "orv_canvas_ui/tests/features/portfolio/test_fingers.h"

namespace orv::ui {
namespace {

using testing::Fingers;

TEST(PinchZoomArea, FingersScaleAroundTheirMidpointWithinTheBoundsAndKeepThePictureInView) {
  QWidget view;
  view.resize(400, 600);
  std::vector<bool> steps;
  PinchZoomArea area(view, 0.5, 8, [&steps](bool ended) { steps.push_back(ended); });
  Fingers fingers(view);

  fingers.pinch({100, 200}, 100, 200);
  EXPECT_DOUBLE_EQ(area.scale(), 2);
  EXPECT_EQ(area.matrix().map(QPointF(100, 200)), QPointF(100, 200))
      << "the midpoint stays under the fingers";
  EXPECT_EQ(steps, (std::vector<bool>{false, true})) << "one step, then the end";

  fingers.pinch({100, 200}, 10, 1000);
  EXPECT_DOUBLE_EQ(area.scale(), 8) << "no further than the largest scale";
  fingers.pinch({100, 200}, 1000, 1);
  EXPECT_DOUBLE_EQ(area.scale(), 0.5) << "no smaller than the smallest";
  const QRectF shown = area.matrix().mapRect(QRectF(0, 0, 400, 600));
  EXPECT_TRUE(QRectF(0, 0, 400, 600).contains(shown)) << "a shrunk picture stays inside the view";

  // One finger drags a zoomed picture, but never past its edge.
  area.setMatrix(QTransform::fromScale(2, 2));
  fingers.down({{200, 300}});
  fingers.move({{150, 260}});
  EXPECT_EQ(area.matrix(), QTransform(2, 0, 0, 2, -50, -40));
  fingers.move({{900, 900}});
  fingers.up();
  EXPECT_EQ(area.matrix(), QTransform::fromScale(2, 2)) << "the picture's corner stops at the view's";

  // A second finger put down mid-drag does not make the picture jump.
  area.setMatrix({});
  fingers.down({{100, 100}});
  fingers.move({{100, 100}, {300, 100}});
  EXPECT_EQ(area.matrix(), QTransform());
  fingers.up();
}

TEST(PinchZoomArea, TheTouchpadThePointerAndTheMouseZoomAndDrag) {
  QWidget view;
  view.resize(400, 600);
  int ends = 0;
  PinchZoomArea area(view, 1, 6, [&ends](bool ended) { ends += ended ? 1 : 0; });

  QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(0, 0),
                           QPointF(0, 0), QPointF(0, 0), 0.5, QPointF());
  QApplication::sendEvent(&view, &zoom);
  EXPECT_DOUBLE_EQ(area.scale(), 1.5);
  QNativeGestureEvent end(Qt::EndNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(0, 0),
                          QPointF(0, 0), QPointF(0, 0), 0, QPointF());
  QApplication::sendEvent(&view, &end);
  EXPECT_EQ(ends, 1);

  area.setMatrix({});
  QWheelEvent wheel(QPointF(0, 0), QPointF(0, 0), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  EXPECT_NEAR(area.scale(), 1.1, 1e-9);

  area.setMatrix(QTransform::fromScale(2, 2));
  const auto mouse = [&view](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, at, Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
  };
  mouse(QEvent::MouseButtonPress, {200, 300}, Qt::LeftButton);
  mouse(QEvent::MouseMove, {180, 290}, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, {180, 290}, Qt::NoButton);
  EXPECT_EQ(ends, 3) << "the touchpad's end, the wheel's step and the drag's end";
  EXPECT_EQ(area.matrix(), QTransform(2, 0, 0, 2, -20, -10));
}

TEST(PinchZoomArea, TwoQuickTapsOfOneFingerAreADoubleTap) {
  QWidget view;
  view.resize(400, 600);
  std::vector<QPointF> doubleTaps;
  PinchZoomArea area(
      view, 1, 6, [](bool) {}, [&doubleTaps](QPointF at) { doubleTaps.push_back(at); });
  Fingers fingers(view);
  const quint64 interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();

  fingers.tap({100, 200});
  fingers.tap({104, 203});
  ASSERT_EQ(doubleTaps.size(), 1u);
  EXPECT_EQ(doubleTaps[0], QPointF(104, 203)) << "where the second tap went down";

  fingers.tap({100, 200});
  fingers.wait(interval + 1);
  fingers.tap({100, 200});
  fingers.tap({300, 500});
  fingers.down({{100, 200}});
  fingers.move({{160, 200}});
  fingers.up();
  fingers.tap({160, 200});
  EXPECT_EQ(doubleTaps.size(), 1u) << "too slow, too far apart or a drag: no double tap";
}

}  // namespace
}  // namespace orv::ui
