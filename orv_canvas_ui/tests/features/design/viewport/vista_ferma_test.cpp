#include "orv_canvas_ui/src/features/design/viewport/vista_ferma.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/viewport/viewport_session.h"

namespace orv::ui {
namespace {

struct Tracker {
  ViewportSession session;
  int starts = 0, moves = 0, settles = 0, notified = 0;
  VistaFerma vista{session.repaint(), [this] { ++starts; }, [this] { ++moves; }, [this] { ++settles; }};
  Tracker() {
    vista.addListener([this] { ++notified; });
  }
  void tick() { session.transformEpoch().setValue(session.transformEpoch().value() + 1); }
};

TEST(VistaFerma, RepeatedStartOfOneKindCountsOnce) {
  Tracker t;
  t.vista.inizia(GestoDiVista::viewer);
  t.vista.inizia(GestoDiVista::viewer);
  t.vista.finisci(GestoDiVista::viewer);
  EXPECT_EQ(t.starts, 1);
  EXPECT_EQ(t.settles, 1);
  EXPECT_EQ(t.notified, 0);  // the view never moved
}

TEST(VistaFerma, ProgrammaticChangeNotifiesAtOnceGestureChangeAtTheEnd) {
  Tracker t;
  t.tick();
  EXPECT_EQ(t.notified, 1);
  t.vista.inizia(GestoDiVista::unDito);
  t.vista.inizia(GestoDiVista::dueDita);
  t.tick();
  t.tick();
  EXPECT_EQ(t.moves, 2);
  EXPECT_EQ(t.notified, 1);
  t.vista.finisci(GestoDiVista::unDito);
  EXPECT_EQ(t.settles, 0);
  EXPECT_EQ(t.notified, 1);
  t.vista.finisci(GestoDiVista::dueDita);
  EXPECT_EQ(t.settles, 1);
  EXPECT_EQ(t.notified, 2);
}

TEST(VistaFerma, InactiveEndsAndDisposedTrackerDoNothing) {
  Tracker t;
  t.vista.finisci(GestoDiVista::viewer);
  t.vista.tuttoFermo();
  EXPECT_EQ(t.settles, 0);
  t.vista.inizia(GestoDiVista::viewer);
  t.tick();
  t.vista.tuttoFermo();
  EXPECT_EQ(t.settles, 1);
  EXPECT_EQ(t.notified, 1);
  t.vista.dispose();
  t.vista.dispose();
  t.vista.inizia(GestoDiVista::viewer);
  t.tick();
  EXPECT_EQ(t.starts, 1);
  EXPECT_EQ(t.notified, 1);
}

TEST(ViewportSession, ScaleIsLargestAxisLength) {
  ViewportSession session;
  EXPECT_DOUBLE_EQ(session.scale(), 1.0);
  const double a = 30.0 * std::numbers::pi / 180.0;
  ViewMatrix m = identityViewMatrix();
  m[0] = 2 * std::cos(a);
  m[1] = 2 * std::sin(a);
  m[4] = -2 * std::sin(a);
  m[5] = 2 * std::cos(a);
  session.transformController().setValue(m);
  EXPECT_NEAR(session.scale(), 2.0, 1e-12);
}

TEST(ViewportSession, RepaintFollowsMatrixAndEpochUntilDisposed) {
  ViewportSession session;
  int repaints = 0;
  session.repaint().addListener([&] { ++repaints; });
  session.transformEpoch().setValue(1);
  ViewMatrix m = identityViewMatrix();
  m[12] = 5;
  session.transformController().setValue(m);
  EXPECT_EQ(repaints, 2);
  session.dispose();
  session.dispose();
  session.transformEpoch().setValue(2);
  EXPECT_EQ(repaints, 2);
}

}  // namespace
}  // namespace orv::ui
