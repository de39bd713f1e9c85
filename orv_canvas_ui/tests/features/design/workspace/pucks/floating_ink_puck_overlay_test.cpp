#include "orv_canvas_ui/src/features/design/workspace/pucks/floating_ink_puck_overlay.h"

#include <gtest/gtest.h>

#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/gira_a_due_dita.h"
#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_faces.h"
#include "orv_canvas_ui/src/features/design/workspace/pucks/ink_puck_on_canvas.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

ViewMatrix zoomed(double zoom, QPointF shift = {}) {
  ViewMatrix m = identityViewMatrix();
  m[0] = m[5] = zoom;
  m[12] = shift.x();
  m[13] = shift.y();
  return m;
}

struct PuckTest : ::testing::Test, testing::ToolbarFixture {
  QWidget* canvasBox = new QWidget(&window);
  std::unique_ptr<FloatingInkPuckOverlay> brushes;
  std::unique_ptr<FloatingInkPuckOverlay> colours;
  QPointingDevice* touch = QTest::createTouchDevice();

  PuckTest() {
    canvasBox->setGeometry(50, 20, 800, 600);
    const auto b = bridge();
    b->viewportController = std::make_shared<ValueNotifier<ViewMatrix>>(identityViewMatrix());
    b->canvasKey = std::make_shared<WidgetKey>();
    b->canvasKey->attach(canvasBox);
    b->brushPucks = {{QStringLiteral("brushpuck_1"),
                      QStringLiteral("pen.tip.rl3"),
                      0xFF000000,
                      {100, 100},
                      QStringLiteral("RL3")}};
    b->colorPucks = {{QStringLiteral("puck_1"), 0xFFFF0000, {300, 100}}};
    const auto record = [this](const char* what) {
      return [this, what](const QString& id) { calls << QString::fromLatin1(what) + QLatin1Char(':') + id; };
    };
    b->removeBrushPuck = record("remove");
    b->applyBrushFromPuck = record("apply");
    b->pickInkColorFromPuck = record("pick");
    b->openColorDiscForPuck = record("disc");
    b->moveBrushPuckToScene = [this](const QString& id, QPointF at) {
      calls << QStringLiteral("moveBrush:%1:%2,%3").arg(id).arg(at.x()).arg(at.y());
    };
    b->moveColorPuckToScene = [this](const QString& id, QPointF at) {
      calls << QStringLiteral("moveColor:%1:%2,%3").arg(id).arg(at.x()).arg(at.y());
    };
    brushes = std::make_unique<FloatingInkPuckOverlay>(FloatingInkPuckOverlay::Kind::brush, container, timers,
                                                       &window);
    colours = std::make_unique<FloatingInkPuckOverlay>(FloatingInkPuckOverlay::Kind::color, container, timers,
                                                       &window);
    brushes->setGeometry(window.rect());
    colours->setGeometry(window.rect());
    show();
    brushes->rebuild();
    colours->rebuild();
  }
  InkPuckOnCanvas* brush() { return brushes->puck(QStringLiteral("brushpuck_1")); }
  InkPuckOnCanvas* colour() { return colours->puck(QStringLiteral("puck_1")); }
  QPoint centre(QWidget* w) { return w->rect().center(); }
  void touchTap(QWidget* w, QPoint jitter = {}) {
    QTest::touchEvent(w, touch).press(7, centre(w));
    if (!jitter.isNull()) QTest::touchEvent(w, touch).move(7, centre(w) + jitter);
    QTest::touchEvent(w, touch).release(7, centre(w) + jitter);
  }
};

TEST_F(PuckTest, PucksFollowTheViewAtAClampedSize) {
  ASSERT_NE(brush(), nullptr);
  ASSERT_NE(colour(), nullptr);
  struct Case {
    double zoom, brush, colour;
  };
  for (const Case c : {Case{1, 44, 40}, Case{0.1, 18, 16}, Case{10, 220, 220}}) {
    bridge()->viewportController->setValue(zoomed(c.zoom, {30, 0}));
    EXPECT_DOUBLE_EQ(brush()->diameter(), c.brush) << c.zoom;
    EXPECT_DOUBLE_EQ(colour()->diameter(), c.colour) << c.zoom;
    EXPECT_EQ(brush()->width(), int(c.brush + 12)) << c.zoom;
    const QPointF expected = QPointF(50, 20) + QPointF(30 + 100 * c.zoom, 100 * c.zoom);
    EXPECT_NEAR(brush()->geometry().center().x(), expected.x(), 1) << c.zoom;
    EXPECT_NEAR(brush()->geometry().center().y(), expected.y(), 1) << c.zoom;
  }
  // Without the canvas view no puck is shown.
  bridge()->canvasKey->attach(nullptr);
  brushes->relayout();
  EXPECT_FALSE(brush()->isVisible());
  EXPECT_TRUE(brushes->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(PuckTest, ABrushPuckHeldStillIsRemovedAndNotApplied) {
  QTest::mousePress(brush(), Qt::LeftButton, {}, centre(brush()));
  EXPECT_FALSE(bridge()->chromePointers.empty());
  timers.advance(599'000);
  EXPECT_TRUE(calls.isEmpty());
  timers.advance(1'000);
  QTest::mouseRelease(brush(), Qt::LeftButton, {}, centre(brush()));
  EXPECT_EQ(calls, QStringList{"remove:brushpuck_1"});
  EXPECT_TRUE(bridge()->chromePointers.empty());
}

TEST_F(PuckTest, ABrushPuckDraggedFarIsMovedAndAJitteredTapApplies) {
  QTest::mousePress(brush(), Qt::LeftButton, {}, centre(brush()));
  QTest::mouseMove(brush(), centre(brush()) + QPoint(10, 0));
  timers.advance(700'000);
  QTest::mouseRelease(brush(), Qt::LeftButton, {}, centre(brush()));
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].startsWith(QStringLiteral("moveBrush:brushpuck_1:110,100"))) << calls[0].toStdString();
  calls.clear();
  QTest::mousePress(brush(), Qt::LeftButton, {}, centre(brush()));
  QTest::mouseMove(brush(), centre(brush()) + QPoint(3, 0));
  QTest::mouseRelease(brush(), Qt::LeftButton, {}, centre(brush()) + QPoint(3, 0));
  EXPECT_EQ(calls, QStringList{"apply:brushpuck_1"});
}

TEST_F(PuckTest, AColourPuckPicksUnderAPenOrPrimaryMouseAndMovesUnderAFinger) {
  QTest::mouseClick(colour(), Qt::LeftButton, {}, centre(colour()));
  QTest::mouseClick(colour(), Qt::RightButton, {}, centre(colour()));
  QPointingDevice stylus(QStringLiteral("pen"), 9, QInputDevice::DeviceType::Stylus,
                         QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 2);
  const QPointF at = centre(colour());
  QTabletEvent press(QEvent::TabletPress, &stylus, at, colour()->mapToGlobal(at), 0.5, 0, 0, 0, 0, 0, {},
                     Qt::LeftButton, Qt::LeftButton);
  QCoreApplication::sendEvent(colour(), &press);
  QTabletEvent release(QEvent::TabletRelease, &stylus, at, colour()->mapToGlobal(at), 0, 0, 0, 0, 0, 0, {},
                       Qt::LeftButton, Qt::NoButton);
  QCoreApplication::sendEvent(colour(), &release);
  EXPECT_EQ(calls, (QStringList{"pick:puck_1", "pick:puck_1"}));
  calls.clear();
  touchTap(colour());
  touchTap(colour(), QPoint(1, 0));
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0], QStringLiteral("disc:puck_1"));
  EXPECT_EQ(calls[1], QStringLiteral("moveColor:puck_1:301,100"));
  EXPECT_TRUE(bridge()->chromePointers.empty());
}

TEST_F(PuckTest, PucksAreKeptByIdAcrossPublications) {
  const int built = colours->pucksBuilt();
  bridge()->colorPucks[0].scene = {320, 100};
  publish();
  EXPECT_EQ(colours->pucksBuilt(), built);
  bridge()->colorPucks.clear();
  publish();
  EXPECT_EQ(colour(), nullptr);
}

TEST(InkColorPuckFace, FlashesOnlyWhenItsColourChanges) {
  InkColorPuckFace face(Qt::red, 40, false);
  face.present(Qt::red, 40, true);
  EXPECT_FALSE(face.flashing());
  face.present(Qt::blue, 40, true);
  EXPECT_TRUE(face.flashing());
  EXPECT_NEAR(brushPuckContentColor(Qt::white).alphaF(), 0.82, 0.005);
  EXPECT_EQ(brushPuckContentColor(Qt::black), QColor(Qt::white));
}

TEST(GiraADueDita, StepsOfTwoFingersOnly) {
  GiraADueDita tracker;
  tracker.giu(1, {0, 0});
  EXPECT_FALSE(tracker.muovi(1, {1, 0}));
  tracker.giu(2, {10, 0});
  // A twist across pi is a small turn.
  const double r = 10;
  tracker.azzera();
  tracker.giu(1, {0, 0});
  tracker.giu(2, {r * std::cos(3.1), r * std::sin(3.1)});
  const auto twist = tracker.muovi(2, {r * std::cos(-3.1), r * std::sin(-3.1)});
  ASSERT_TRUE(twist);
  EXPECT_NEAR(twist->angleDelta, 2 * std::numbers::pi - 6.2, 1e-9);
  EXPECT_NEAR(twist->scale, 1, 1e-9);

  tracker.giu(3, {50, 50});
  EXPECT_FALSE(tracker.muovi(2, {0, 20}));
  tracker.su(3);
  const auto after = tracker.muovi(2, {0, 20});
  ASSERT_TRUE(after);
  EXPECT_NEAR(after->distanceDelta, 0, 1e-9);
  EXPECT_NEAR(after->angleDelta, 0, 1e-9);
  EXPECT_EQ(after->pan, QPointF(0, 0));
  const auto pinch = tracker.muovi(2, {0, 40});
  ASSERT_TRUE(pinch);
  EXPECT_NEAR(pinch->scale, 2, 1e-9);
  EXPECT_EQ(pinch->pan, QPointF(0, 10));
}

TEST(GiraADueDita, AStepTurnsAndZoomsOnlyPastItsThresholds) {
  QStringList calls;
  const auto rotate = [&](double a, double b) { calls << QStringLiteral("rotate:%1:%2").arg(a).arg(b); };
  const auto zoom = [&](double s) { calls << QStringLiteral("zoom:%1").arg(s); };
  giraColPasso({.scale = 1.001, .pan = {0.4, 0}}, rotate, zoom, 314);
  EXPECT_TRUE(calls.isEmpty());
  giraColPasso({.angleDelta = 0.5, .scale = 1.5, .pan = {100, -100}}, rotate, zoom, 314);
  EXPECT_EQ(calls, (QStringList{"zoom:1.5", "rotate:-0.5:1"}));
}

}  // namespace
}  // namespace orv::ui
