// The canvas drawn on with the desktop's own pointer: moves made by the X server's test
// extension reach the canvas through the X11 platform, as a mouse's do, so what the platform
// merges or drops is seen here.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"

#if ORV_X_TEST_POINTER
// Last: Xlib's macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace orv::ui {
namespace {

#if ORV_X_TEST_POINTER

// The X server's pointer, moved and pressed as a user's hand does.
class XPointer {
 public:
  XPointer() : display_(XOpenDisplay(nullptr)) {}
  ~XPointer() {
    if (display_) XCloseDisplay(display_);
  }
  XPointer(const XPointer&) = delete;
  XPointer& operator=(const XPointer&) = delete;

  bool ready() const { return display_ != nullptr; }
  void moveTo(QPoint global) { XTestFakeMotionEvent(display_, -1, global.x(), global.y(), 0); }
  void button(bool down) { XTestFakeButtonEvent(display_, 1, down ? 1 : 0, 0); }
  // Everything sent so far has reached the server.
  void sync() { XSync(display_, 0); }

 private:
  Display* display_;
};

double distanceToPolyline(QPointF p, const std::vector<QPointF>& line) {
  double best = line.empty() ? INFINITY : QLineF(p, line.front()).length();
  for (std::size_t i = 1; i < line.size(); ++i) {
    const QPointF a = line[i - 1];
    const QPointF d = line[i] - a;
    const double length2 = QPointF::dotProduct(d, d);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / length2, 0.0, 1.0) : 0.0;
    best = std::min(best, QLineF(p, a + d * t).length());
  }
  return best;
}

// A quick scribble while the program is busy: four hundred moves reach the X server before
// the canvas hears of the first. The platform merges queued moves unless told not to, and
// the stroke then jumps from corner to corner of the path it was given.
TEST(DesignCanvasAreaOnTheDesktop, AQuickScribbleWhileTheProgramIsBusyKeepsEveryMoveOfThePointer) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X11 platform";
  XPointer pointer;
  if (!pointer.ready()) GTEST_SKIP() << "no X display";
  BrushRegistryRestore restore;
  DesignScreenState state{DesignScreenServices{}};
  // The brushes are in, and then the plain pen is chosen: no load changes the pen mid-test.
  QCoro::waitFor(DesignScreenSettingsBrushes(state)._initBrushRegistry());
  CanvasStateAccessors a(state);
  a._tool(DrawTool::pen);
  a._brushId(QStringLiteral("vector.classic"));
  a._penWidth(4);
  DesignCanvasArea area(state);
  int moves = 0;
  area.setReportTap(
      [&](const CanvasPointerReport& r) { moves += r.phase == CanvasPointerPhase::move ? 1 : 0; });
  area.setGeometry(40, 40, 900, 700);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  ASSERT_TRUE(QTest::qWaitFor([&] { return state._viewport().matrix() != identityViewMatrix(); }));
  QTest::qWait(50);
  const double scale = state._viewport().scale();
  const auto onSheet = [&](QPointF p) { return DesignScreenBridgeZones(state)._sceneToCanvasViewport(p); };

  // A wave across the sheet, in whole screen pixels as a mouse reports them.
  const QPointF start = onSheet({40, 200});
  std::vector<QPoint> path;
  for (int i = 0; i <= 400; ++i)
    path.push_back((start + QPointF(i * 0.9, -50 * std::sin(i / 12.0))).toPoint());
  const QImage before = area.renderScene();

  pointer.moveTo(area.mapToGlobal(path.front()));
  pointer.sync();
  QTest::qWait(50);
  pointer.button(true);
  for (std::size_t i = 1; i < path.size(); ++i) pointer.moveTo(area.mapToGlobal(path[i]));
  pointer.sync();
  // Busy: the moves wait in the queue, as they do while a move takes long to draw.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pointer.button(false);
  pointer.sync();
  const std::vector<DrawStrokePtr>& strokes = a._activeLayer()->strokes;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !strokes.empty(); }, 10000));

  EXPECT_GE(moves, 395) << "the platform merged the queued moves";
  ASSERT_EQ(strokes.size(), 1u);
  std::vector<QPointF> drawn;
  for (const StrokePoint& p : strokes[0]->points) drawn.push_back(onSheet(p.position()));
  // Every place the pointer passed lies on the line, and the line never leaves the path.
  double offTheLine = 0;
  for (const QPoint p : path) offTheLine = std::max(offTheLine, distanceToPolyline(p, drawn));
  EXPECT_LT(offTheLine, 2.0) << "screen pixels between a pointer sample and the stroke";
  std::vector<QPointF> given(path.begin(), path.end());
  double offThePath = 0;
  for (const QPointF p : drawn) offThePath = std::max(offThePath, distanceToPolyline(p, given));
  EXPECT_LT(offThePath, 2.0);
  // The points lie no further apart than the pen's spacing at this zoom.
  const double spacing = std::max(0.72 * zoomAwareMinDistance(state._penMinDistancePx, scale), 0.45);
  double gap = 0;
  for (std::size_t i = 1; i < strokes[0]->points.size(); ++i)
    gap = std::max(gap,
                   QLineF(strokes[0]->points[i - 1].position(), strokes[0]->points[i].position()).length());
  EXPECT_LE(gap, spacing + 1e-6) << "scene units between two points of the stroke";

  // The sheet shows ink along the path, where it was white before (the pen's ends taper).
  const auto dark = [](const QImage& image, QPoint at) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (qGray(image.pixel(at + QPoint(dx, dy))) < 128) return true;
    return false;
  };
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage after = area.renderScene();
        return std::all_of(path.begin() + 20, path.end() - 20, [&](QPoint p) { return dark(after, p); });
      },
      5000))
      << "a gap in the ink along the pointer's path";
  for (std::size_t i = 20; i + 20 < path.size(); i += 40) EXPECT_FALSE(dark(before, path[i]));
}

#endif

}  // namespace
}  // namespace orv::ui
