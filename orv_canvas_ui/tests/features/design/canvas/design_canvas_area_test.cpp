#include "orv_canvas_ui/src/features/design/canvas/design_canvas_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineF>
#include <QPaintEvent>
#include <QScreen>
#include <QTabletEvent>
#include <QTest>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_store.h"
#include "orv_canvas_ui/src/features/design/pointer/hover_cursor_painter.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_thumb.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_typed_history.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_tip_calibration_overlay.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_design_core/src/painter_rules/canvas_wet_mix_sampler.h"
#include "platform/src/frame_scheduler.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// The screen's services, with the frames a test pumps by hand when it gives them.
DesignScreenServices framesBy(ManualFrameScheduler* frames) {
  DesignScreenServices services;
  services.frames = frames;
  return services;
}

struct AreaFixture {
  DesignScreenState state;
  DesignCanvasArea area{state};
  std::vector<CanvasPointerReport> reports;
  ViewMatrix framed;

  explicit AreaFixture(DrawTool tool, QSize size = {800, 600}, ManualFrameScheduler* frames = nullptr)
      : state(framesBy(frames)) {
    CanvasStateAccessors(state)._tool(tool);
    area.setReportTap([this](const CanvasPointerReport& r) { reports.push_back(r); });
    area.resize(size);
    area.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&area));
    // The first layout frames the sheet after its frame.
    for (int i = 0; i < 200 && view() == identityViewMatrix(); ++i) {
      if (frames) frames->pumpUntilIdle();
      QTest::qWait(5);
    }
    framed = view();
  }
  const ViewMatrix& view() { return state._viewport().matrix(); }
  QTransform viewTransform() {
    const ViewMatrix& m = view();
    return QTransform(m[0], m[1], m[4], m[5], m[12], m[13]);
  }
  double scale() { return state._viewport().scale(); }
  QSizeF sheet() const { return *state._activeCanvasSize; }
  // A scene point as the area shows it.
  QPointF inArea(QPointF scene) {
    const ViewMatrix& m = view();
    return {m[0] * scene.x() + m[4] * scene.y() + m[12], m[1] * scene.x() + m[5] * scene.y() + m[13]};
  }
  // A point of the active sheet, `offset` from its top-left, as the area shows it.
  QPoint onSheet(QPointF offset) {
    return DesignScreenBridgeZones(state)._sceneToCanvasViewport(offset).toPoint();
  }
  std::vector<CanvasPointerPhase> phases() const {
    std::vector<CanvasPointerPhase> out;
    for (const auto& r : reports) out.push_back(r.phase);
    return out;
  }
};

using P = CanvasPointerPhase;

// The boxes of the paint events a widget receives.
struct PaintRects : QObject {
  std::vector<QRect> rects;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

TEST(DesignCanvasArea, TheFirstLayoutFramesTheEditorSheetInTheViewThatFillsTheArea) {
  // The framing zooms a narrow area out, and only out: a wide one keeps scale 1.
  for (const QSize size : {QSize(800, 600), QSize(500, 600), QSize(1900, 1000)}) {
    SCOPED_TRACE(::testing::Message() << size.width() << "x" << size.height());
    AreaFixture f(DrawTool::pan, size);
    ASSERT_TRUE(f.state._canvasBox);
    EXPECT_EQ(*f.state._canvasBox, QRectF(f.area.mapToGlobal(QPointF()), QSizeF(size)));
    const QSizeF sheet = f.sheet();
    const double expected = std::min(1.0, (size.width() - 128) / (sheet.width() + 220 + 222));
    EXPECT_NEAR(f.scale(), expected, 1e-9);
    // The sheet's centre, one unit to the right, lies at the area's centre.
    const QPointF centre = f.inArea(QPointF(3200 + sheet.width() / 2 + 1, 3200 + sheet.height() / 2));
    EXPECT_NEAR(centre.x(), size.width() / 2.0, 1e-6);
    EXPECT_NEAR(centre.y(), size.height() / 2.0, 1e-6);
    // However narrow the area, the sheet's whole width shows.
    EXPECT_GE(f.onSheet({0, 0}).x(), 0);
    EXPECT_LE(f.onSheet({sheet.width(), 0}).x(), size.width());
    // The white sheet shows where the view puts it, the grey scene around it.
    const QImage frame = f.area.renderScene();
    EXPECT_EQ(frame.pixel(f.onSheet({10, 10})), 0xFFFFFFFFu);
    EXPECT_EQ(frame.pixel(f.onSheet({sheet.width() - 10, sheet.height() / 2})), 0xFFFFFFFFu);
    EXPECT_NE(frame.pixel(f.onSheet({-10, 10})), 0xFFFFFFFFu);
    EXPECT_NE(frame.pixel(2, 2), 0xFFFFFFFFu);
  }
}

TEST(DesignCanvasArea, AMouseDragPansWithThePanToolOnlyAndNeverScales) {
  for (const DrawTool tool : {DrawTool::pan, DrawTool::pen, DrawTool::select}) {
    AreaFixture f(tool);
    const double framedScale = f.scale();
    const QPoint from = f.onSheet({40, 40});
    QTest::mousePress(&f.area, Qt::LeftButton, {}, from);
    QTest::mouseMove(&f.area, from + QPoint(50, 30));
    QTest::mouseRelease(&f.area, Qt::LeftButton, {}, from + QPoint(50, 30));
    const bool pans = tool == DrawTool::pan;
    EXPECT_EQ(f.view()[12], f.framed[12] + (pans ? 50 : 0)) << drawToolName(tool).toStdString();
    EXPECT_EQ(f.view()[13], f.framed[13] + (pans ? 30 : 0));
    EXPECT_EQ(f.scale(), framedScale);
    EXPECT_EQ(f.phases(), (std::vector<P>{P::down, P::move, P::up}));
  }
}

// Only the left button draws; the middle one drags the view whatever the tool, and the
// right one does nothing on the sheet.
TEST(DesignCanvasArea, OnlyTheLeftButtonInksAndTheMiddleButtonPans) {
  struct Case {
    Qt::MouseButton button;
    QPoint moved;  // how far the view goes
    bool inks;
  };
  for (const Case& c : {Case{Qt::LeftButton, {0, 0}, true}, Case{Qt::MiddleButton, {50, 30}, false},
                        Case{Qt::RightButton, {0, 0}, false}}) {
    AreaFixture f(DrawTool::pen);
    const QPoint from = f.onSheet({40, 40});
    QTest::mousePress(&f.area, c.button, {}, from);
    const QPointF to(from + QPoint(50, 30));
    QMouseEvent drag(QEvent::MouseMove, to, f.area.mapToGlobal(to), Qt::NoButton, c.button, Qt::NoModifier);
    QApplication::sendEvent(&f.area, &drag);
    QTest::mouseRelease(&f.area, c.button, {}, from + QPoint(50, 30));
    EXPECT_EQ(f.view()[12], f.framed[12] + c.moved.x()) << c.button;
    EXPECT_EQ(f.view()[13], f.framed[13] + c.moved.y()) << c.button;
    EXPECT_EQ(CanvasStateAccessors(f.state)._activeLayer()->strokes.size(), c.inks ? 1u : 0u) << c.button;
    const bool pressed = !f.reports.empty() && f.reports.front().phase == P::down;
    EXPECT_EQ(pressed, c.inks) << c.button;
  }
}

// Qt hands a widget the second press of a fast double click as a double click, not a press:
// it inks like any press with the left button, and only with it.
TEST(DesignCanvasArea, EachPressOfADoubleClickInks) {
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    AreaFixture f(DrawTool::pen);
    const QPoint at = f.onSheet({40, 40});
    const QPointF to(at + QPoint(20, 10));
    QMouseEvent drag(QEvent::MouseMove, to, f.area.mapToGlobal(to), Qt::NoButton, button, Qt::NoModifier);
    QTest::mousePress(&f.area, button, {}, at);
    QApplication::sendEvent(&f.area, &drag);
    QTest::mouseRelease(&f.area, button, {}, to.toPoint());
    QTest::mouseDClick(&f.area, button, {}, at);
    QApplication::sendEvent(&f.area, &drag);
    QTest::mouseRelease(&f.area, button, {}, to.toPoint());
    const bool left = button == Qt::LeftButton;
    EXPECT_EQ(CanvasStateAccessors(f.state)._activeLayer()->strokes.size(), left ? 2u : 0u) << button;
    if (left) {
      EXPECT_EQ(f.phases(), (std::vector<P>{P::down, P::move, P::up, P::down, P::move, P::up}));
      EXPECT_NE(f.reports[3].event.pointer, f.reports[0].event.pointer) << "a new contact";
    } else {
      const std::vector<P> phases = f.phases();
      EXPECT_EQ(std::count(phases.begin(), phases.end(), P::down), 0);
    }
  }
}

// Real mouse drags with the select tool: a marquee over a stroke shows its layer's frame
// and feeds the zone, then a drag of the frame moves the stroke.
TEST(DesignCanvasArea, ASelectMarqueeOverAStrokeShowsItsFrameWhichADragThenMoves) {
  AreaFixture f(DrawTool::select);
  auto stroke = std::make_shared<DrawStroke>();
  for (int x = 100; x <= 300; x += 20) stroke->points.emplace_back(QPointF(x, 200), 1, 0, 0);
  CanvasStateAccessors(f.state)._activeLayer()->strokes.push_back(stroke);
  const auto drag = [&](QPointF from, QPointF to) {
    const QPoint a = f.onSheet(from);
    const QPoint b = f.onSheet(to);
    QTest::mousePress(&f.area, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 8; ++i) QTest::mouseMove(&f.area, a + (b - a) * i / 8);
    QTest::mouseRelease(&f.area, Qt::LeftButton, {}, b);
  };
  drag({80, 180}, {320, 220});
  const std::optional<QRectF> frame = CanvasStateAccessors(f.state)._selectedLayerBounds();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->contains(QPointF(100, 200)) && frame->contains(QPointF(300, 200)));
  EXPECT_TRUE(f.state._zonaDellaSelezione.haZona());
  const QPointF before = stroke->points[0].position();
  drag(frame->center(), frame->center() + QPointF(40, 60));
  // Whole area pixels round the sheet points by at most a pixel's worth.
  const QPointF moved = stroke->points[0].position() - before;
  EXPECT_NEAR(moved.x(), 40, 1.5 / f.scale());
  EXPECT_NEAR(moved.y(), 60, 1.5 / f.scale());
  EXPECT_TRUE(f.state._history.canUndo());
}

// The alpha of the overlay's picture at a point of the area.
int overlayAlphaAt(QWidget& overlay, QPoint at) {
  return qAlpha(overlay.grab().toImage().pixel(at));
}

TEST(DesignCanvasArea, TheMeasureBeingDraggedShowsUnderThePointerAndGoesAtRelease) {
  AreaFixture f(DrawTool::pan);
  f.state._rulerMode = true;
  const QPoint from = f.onSheet({f.sheet().width() / 4, f.sheet().height() / 2});
  QTest::mousePress(&f.area, Qt::LeftButton, {}, from);
  EXPECT_FALSE(f.area.findChild<QWidget*>(QStringLiteral("anteprima_misura")))
      << "nothing before the pointer moved";
  for (int dx = 10; dx <= 80; dx += 10) QTest::mouseMove(&f.area, from + QPoint(dx, 0));
  auto* preview = f.area.findChild<QWidget*>(QStringLiteral("anteprima_misura"));
  ASSERT_TRUE(preview);
  EXPECT_GT(overlayAlphaAt(*preview, from + QPoint(40, 0)), 0) << "drawn where the pointer went";
  EXPECT_EQ(overlayAlphaAt(*preview, from + QPoint(40, 40)), 0);
  EXPECT_EQ(f.view(), f.framed) << "the ruler does not pan";
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, from + QPoint(80, 0));
  EXPECT_FALSE(f.area.findChild<QWidget*>(QStringLiteral("anteprima_misura")));
  const DesignLayerPtr measures = CanvasStateAccessors(f.state)._activeLayer();
  ASSERT_TRUE(measures);
  ASSERT_EQ(measures->strokes.size(), 1u);
  EXPECT_TRUE(measures->strokes[0]->isMeasureQuote);
}

// A finished measure stays on the sheet as its preview showed it: the line with a tick at
// each end and, beside its middle, its length in centimetres of this sheet.
TEST(DesignCanvasArea, AFinishedMeasureShowsItsTicksAndItsLengthOnTheSheet) {
  AreaFixture f(DrawTool::pan);
  f.state._rulerMode = true;
  const QPointF from(f.sheet().width() / 4, f.sheet().height() / 2);
  const QPointF to = from + QPointF(120, 0);
  const QPoint a = f.onSheet(from);
  const QPoint b = f.onSheet(to);
  const QPoint middle = (a + b) / 2;
  const auto inked = [](const QImage& image, QRect box) {
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (qGray(image.pixel(x, y)) < 200) return true;
    return false;
  };
  // Over the line's middle (the label) and over each end (the ticks), clear of the line.
  const QRect label(middle.x() - 12, middle.y() - 24, 24, 20);
  const auto tick = [](QPoint end) { return QRect(end.x() - 1, end.y() - 4, 3, 2); };
  const QImage before = f.area.renderScene();
  ASSERT_FALSE(inked(before, label) || inked(before, tick(a)) || inked(before, tick(b)));

  QTest::mousePress(&f.area, Qt::LeftButton, {}, a);
  for (int i = 1; i <= 10; ++i) QTest::mouseMove(&f.area, a + (b - a) * i / 10);
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, b);
  const DesignLayerPtr measures = CanvasStateAccessors(f.state)._activeLayer();
  ASSERT_EQ(measures->strokes.size(), 1u);
  const DrawStroke& measure = *measures->strokes[0];
  ASSERT_EQ(measure.points.size(), 2u);
  const double length = QLineF(measure.points[0].position(), measure.points[1].position()).length();
  const double pxPerCm = f.sheet().width() / (f.state._docWidthMm / 10);
  EXPECT_EQ(measure.etichettaMisura, QString::number(length / pxPerCm, 'f', 1) + QStringLiteral(" cm"))
      << "measured in the centimetres of the sheet shown";
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage after = f.area.renderScene();
        return inked(after, label) && inked(after, tick(a)) && inked(after, tick(b));
      },
      5000))
      << "the measure on the sheet lost its label or its ticks";
}

// With the vertical mirror on, the stroke under the pen shows its mirror image across the
// sheet's middle while it is drawn, and the commit keeps both.
TEST(DesignCanvasArea, WithTheVerticalMirrorOnAStrokeShowsAndKeepsItsMirrorImage) {
  BrushRegistryRestore restore;
  AreaFixture f(DrawTool::symmetry);
  // The brushes are in, and then the plain pen is chosen: no load changes the pen mid-test.
  QCoro::waitFor(DesignScreenSettingsBrushes(f.state)._initBrushRegistry());
  CanvasStateAccessors a(f.state);
  a._symmetryVertical(true);
  a._brushId(QStringLiteral("vector.classic"));
  a._penWidth(6);
  const double width = f.sheet().width();
  const auto along = [&](double x) { return f.onSheet({x, 120}); };
  const auto mirrored = [&](double x) { return f.onSheet({width - x, 120}); };
  const auto inked = [](const QImage& image, QPoint at) { return qGray(image.pixel(at)) < 100; };
  ASSERT_FALSE(inked(f.area.renderScene(), mirrored(100)));

  QTest::mousePress(&f.area, Qt::LeftButton, {}, along(60));
  for (int x = 70; x <= 160; x += 10) QTest::mouseMove(&f.area, along(x));
  const QImage live = f.area.renderScene();
  EXPECT_TRUE(inked(live, along(100)));
  EXPECT_TRUE(inked(live, mirrored(80)) && inked(live, mirrored(120))) << "no mirror under the pen";
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(160));

  const std::vector<DrawStrokePtr>& strokes = a._activeLayer()->strokes;
  ASSERT_EQ(strokes.size(), 2u) << "the stroke and its mirror";
  ASSERT_EQ(strokes[1]->points.size(), strokes[0]->points.size());
  for (std::size_t i = 0; i < strokes[0]->points.size(); ++i) {
    EXPECT_NEAR(strokes[1]->points[i].position().x(), width - strokes[0]->points[i].position().x(), 1e-9);
    EXPECT_NEAR(strokes[1]->points[i].position().y(), strokes[0]->points[i].position().y(), 1e-9);
  }
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage after = f.area.renderScene();
        return inked(after, along(100)) && inked(after, mirrored(80)) && inked(after, mirrored(120));
      },
      5000))
      << "the committed mirror is not on the sheet";
}

// A wheel event at a point of the area: `turn` in eighths of a degree, `pixels` from a trackpad.
void wheel(QWidget& area, QPointF at, int turn, QPoint pixels = {}, Qt::KeyboardModifiers keys = {}) {
  QWheelEvent event(at, area.mapToGlobal(at), pixels, QPoint(0, turn), Qt::NoButton, keys,
                    pixels.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate, false);
  QApplication::sendEvent(&area, &event);
}

TEST(DesignCanvasArea, TheWheelZoomsAboutThePointerWithinTheZoomLimits) {
  AreaFixture f(DrawTool::pen);
  const double framedScale = f.scale();
  const QPointF at = f.onSheet({120, 90});
  const auto toView = [&] { return f.viewTransform(); };
  const QPointF under = toView().inverted().map(at);
  const auto stillUnder = [&] {
    const QPointF now = toView().map(under);
    EXPECT_NEAR(now.x(), at.x(), 1e-6);
    EXPECT_NEAR(now.y(), at.y(), 1e-6);
  };
  // A notch away from the user zooms in, one towards zooms out, the point under the pointer
  // staying under it.
  wheel(f.area, at, 120);
  EXPECT_NEAR(f.scale(), framedScale * std::exp2(0.25), 1e-9);
  stillUnder();
  wheel(f.area, at, -240);
  EXPECT_NEAR(f.scale(), framedScale * std::exp2(-0.25), 1e-9);
  stillUnder();
  // However far it turns, the zoom stays within 0.05 and 12.
  for (int i = 0; i < 40; ++i) wheel(f.area, at, 120);
  EXPECT_NEAR(f.scale(), 12, 1e-9);
  stillUnder();
  for (int i = 0; i < 80; ++i) wheel(f.area, at, -120);
  EXPECT_NEAR(f.scale(), 0.05, 1e-9);
  stillUnder();
  EXPECT_TRUE(f.reports.empty()) << "the wheel is no pointer report";
}

// With Alt held the wheel turns the view about the pointer a notch at a time, and a right
// angle reached is exact.
TEST(DesignCanvasArea, AltAndTheWheelTurnTheViewAboutThePointerInFifteenDegreeSteps) {
  AreaFixture f(DrawTool::pen);
  const double framedScale = f.scale();
  const QPointF at = f.onSheet({120, 90});
  const auto toView = [&] { return f.viewTransform(); };
  const QPointF under = toView().inverted().map(at);
  const auto angle = [&] { return std::atan2(f.view()[1], f.view()[0]) * 180 / std::numbers::pi; };
  wheel(f.area, at, 120, {}, Qt::AltModifier);
  EXPECT_NEAR(angle(), 15, 1e-9);
  EXPECT_NEAR(f.scale(), framedScale, 1e-9) << "turning never zooms";
  // Some platforms send the wheel with Alt held as a sideways one.
  QWheelEvent sideways(at, f.area.mapToGlobal(at), {}, QPoint(120, 0), Qt::NoButton, Qt::AltModifier,
                       Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f.area, &sideways);
  EXPECT_NEAR(angle(), 30, 1e-9);
  for (int i = 0; i < 4; ++i) wheel(f.area, at, 120, {}, Qt::AltModifier);
  EXPECT_EQ(f.view()[0], 0.0) << "a quarter turn settles exactly on it";
  EXPECT_NEAR(f.view()[1], framedScale, 1e-12);
  const QPointF now = toView().map(under);
  EXPECT_NEAR(now.x(), at.x(), 1e-6);
  EXPECT_NEAR(now.y(), at.y(), 1e-6);
  wheel(f.area, at, -240, {}, Qt::AltModifier);
  EXPECT_NEAR(angle(), 60, 1e-9) << "towards the user turns back";
  EXPECT_TRUE(f.reports.empty());
}

TEST(DesignCanvasArea, TwoFingersPinchingInZoomOutAndTheViewsScaleReadsIt) {
  AreaFixture f(DrawTool::pen);
  const double framedScale = f.scale();
  QPointingDevice* touch = QTest::createTouchDevice();
  const QPoint c = f.onSheet({200, 150});
  const QPoint wide(100, 0), narrow(50, 0);
  QTest::touchEvent(&f.area, touch).press(0, c - wide).press(1, c + wide);
  QTest::touchEvent(&f.area, touch).move(0, c - narrow).move(1, c + narrow);
  QTest::touchEvent(&f.area, touch).release(0, c - narrow).release(1, c + narrow);
  QApplication::processEvents();
  EXPECT_NEAR(f.scale(), framedScale / 2, 1e-6);
}

TEST(DesignCanvasArea, AStrokeUnderWayKeepsItsViewAndATrackpadScrollPans) {
  AreaFixture f(DrawTool::pen);
  const double framedScale = f.scale();
  const QPoint from = f.onSheet({60, 60});
  QTest::mousePress(&f.area, Qt::LeftButton, {}, from);
  QTest::mouseMove(&f.area, from + QPoint(30, 0));
  wheel(f.area, from, 360);
  wheel(f.area, from, 0, {25, 15});
  EXPECT_EQ(f.view(), f.framed) << "the stroke's points keep the view they were drawn in";
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, from + QPoint(30, 0));
  ASSERT_EQ(CanvasStateAccessors(f.state)._activeLayer()->strokes.size(), 1u);

  // A trackpad's two fingers scroll the view; with Ctrl held they zoom it.
  wheel(f.area, from, 0, {25, 15});
  EXPECT_EQ(f.view()[12], f.framed[12] + 25);
  EXPECT_EQ(f.view()[13], f.framed[13] + 15);
  EXPECT_EQ(f.scale(), framedScale);
  wheel(f.area, from, -120, {0, -10}, Qt::ControlModifier);
  EXPECT_NEAR(f.scale(), framedScale * std::exp2(-0.25), 1e-9);
}

TEST(DesignCanvasArea, ATouchGestureArrivesOnceWithNoMadeUpMouseEvents) {
  AreaFixture f(DrawTool::pan);
  QPointingDevice* touch = QTest::createTouchDevice();
  const QPoint from = f.onSheet({60, 60});
  QTest::touchEvent(&f.area, touch).press(0, from);
  QTest::touchEvent(&f.area, touch).move(0, from + QPoint(20, 10));
  QTest::touchEvent(&f.area, touch).release(0, from + QPoint(20, 10));
  QApplication::processEvents();
  EXPECT_EQ(f.phases(), (std::vector<P>{P::down, P::move, P::up}));
  for (const auto& r : f.reports) EXPECT_EQ(r.event.kind, PointerDeviceKind::touch);
  EXPECT_EQ(f.view()[12], f.framed[12] + 20);
  EXPECT_EQ(f.view()[13], f.framed[13] + 10);
}

TEST(DesignCanvasArea, APenStrokeIsTakenAsAPenAndItsMouseCopyIsDropped) {
  AreaFixture f(DrawTool::pen);
  QPointingDevice pen(QStringLiteral("area pen"), 4101, QInputDevice::DeviceType::Stylus,
                      QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
  QTabletEvent press(QEvent::TabletPress, &pen, {50, 60}, {50, 60}, 0.7, 10, -5, 0, 0, 0, Qt::NoModifier,
                     Qt::LeftButton, Qt::LeftButton);
  QApplication::sendEvent(&f.area, &press);
  EXPECT_TRUE(press.isAccepted());  // accepted, so no mouse event is made up from it
  QMouseEvent copy(QEvent::MouseButtonPress, {50, 60}, {50, 60}, Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier, &pen);
  QApplication::sendEvent(&f.area, &copy);
  QTabletEvent release(QEvent::TabletRelease, &pen, {50, 60}, {50, 60}, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, Qt::NoButton);
  QApplication::sendEvent(&f.area, &release);
  EXPECT_EQ(f.phases(), (std::vector<P>{P::down, P::up}));
  ASSERT_FALSE(f.reports.empty());
  EXPECT_EQ(f.reports[0].event.kind, PointerDeviceKind::stylus);
  EXPECT_DOUBLE_EQ(f.reports[0].event.pressure, 0.7);
}

// The veil keeps the artist's pointer off the canvas while the brushes load, but an event
// sent to the canvas itself (a program, a tablet driver) can start a stroke then. When the
// load ends under it and turns the pen into the needle pen, the stroke goes on and is kept
// whole, with the brush and width it began with, and its ink shows along all of it.
TEST(DesignCanvasArea, AStrokeTheBrushLoadEndsUnderIsKeptWholeWithTheInkItBeganWith) {
  enum class Device { mouse, tablet };
  for (const Device device : {Device::mouse, Device::tablet}) {
    SCOPED_TRACE(device == Device::mouse ? "mouse" : "tablet");
    FreshBrushFactory fresh;
    AreaFixture f(DrawTool::pen);
    CanvasStateAccessors a(f.state);
    a._brushId(QStringLiteral("vector.classic"));
    a._penWidth(6);
    QPointingDevice pen(QStringLiteral("area pen"), 4103, QInputDevice::DeviceType::Stylus,
                        QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
    const auto send = [&](QEvent::Type mouse, QEvent::Type tablet, QPoint at) {
      if (device == Device::mouse) {
        if (mouse == QEvent::MouseButtonPress) QTest::mousePress(&f.area, Qt::LeftButton, {}, at);
        if (mouse == QEvent::MouseMove) QTest::mouseMove(&f.area, at);
        if (mouse == QEvent::MouseButtonRelease) QTest::mouseRelease(&f.area, Qt::LeftButton, {}, at);
        return;
      }
      const bool up = tablet == QEvent::TabletRelease;
      QTabletEvent e(tablet, &pen, at, f.area.mapToGlobal(QPointF(at)), up ? 0 : 0.6, 0, 0, 0, 0, 0,
                     Qt::NoModifier, Qt::LeftButton, up ? Qt::NoButton : Qt::LeftButton);
      QApplication::sendEvent(&f.area, &e);
    };
    const auto along = [&](double x) { return f.onSheet({x, 120}); };
    send(QEvent::MouseButtonPress, QEvent::TabletPress, along(60));
    for (int x = 70; x <= 160; x += 10) send(QEvent::MouseMove, QEvent::TabletMove, along(x));
    const std::shared_ptr<BrushRegistryLoad> load = BrushRegistryLoad::of(f.state);
    ASSERT_TRUE(load->load) << "the pen press asked for the brushes";
    ASSERT_FALSE(load->ready.value()) << "the needle tips are still being made";
    ASSERT_TRUE(QTest::qWaitFor([&] { return load->ready.value(); }, 30000));
    for (int x = 170; x <= 260; x += 10) send(QEvent::MouseMove, QEvent::TabletMove, along(x));
    EXPECT_FALSE(a._penUsesMachineSampler()) << "the stroke keeps its ink to its end";
    send(QEvent::MouseButtonRelease, QEvent::TabletRelease, along(260));

    const std::vector<DrawStrokePtr>& strokes = a._activeLayer()->strokes;
    ASSERT_EQ(strokes.size(), 1u);
    const DrawStroke& stroke = *strokes[0];
    EXPECT_EQ(stroke.brushId.value_or(QString()), QStringLiteral("vector.classic"));
    EXPECT_DOUBLE_EQ(stroke.width, 6);
    ASSERT_FALSE(stroke.points.empty());
    EXPECT_NEAR(stroke.points.front().position().x(), 60, 2);
    EXPECT_GT(stroke.points.back().position().x(), 240) << "the moves after the load's end are in it";
    double offTheLine = 0;
    for (const StrokePoint& p : stroke.points)
      offTheLine = std::max(offTheLine, std::abs(p.position().y() - 120));
    EXPECT_LT(offTheLine, 1.5) << "every point lies where the pointer went";
    // Dark ink at a point of the sheet, once the layer is baked.
    const auto inked = [&](double x) { return qGray(f.area.renderScene().pixel(along(x))) < 100; };
    EXPECT_TRUE(QTest::qWaitFor([&] { return inked(80) && inked(160) && inked(240); }, 5000));
    // The next stroke draws with the needle pen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return a._penUsesMachineSampler(); }, 5000));
    EXPECT_EQ(a._brushId(), QStringLiteral("pen.tip.rl3"));
  }
}

TEST(DesignCanvasArea, ACancelHidesTheSharpInkToArmItAgainOnlyOnceNoPointerIsLeft) {
  AreaFixture f(DrawTool::pan);
  QPointingDevice* touch = QTest::createTouchDevice();
  const QPoint at = f.onSheet({60, 60});
  const auto touchThenCancel = [&] {
    QTest::touchEvent(&f.area, touch).press(0, at);
    QTouchEvent cancel(QEvent::TouchCancel, touch, Qt::NoModifier,
                       {QEventPoint(0, QEventPoint::Released, at, at)});
    QApplication::sendEvent(&f.area, &cancel);
  };
  QPointingDevice pen(QStringLiteral("area pen"), 4102, QInputDevice::DeviceType::Stylus,
                      QPointingDevice::PointerType::Pen, QInputDevice::Capability::All, 1, 2);
  QTabletEvent press(QEvent::TabletPress, &pen, {50, 60}, {50, 60}, 0.7, 0, 0, 0, 0, 0, Qt::NoModifier,
                     Qt::LeftButton, Qt::LeftButton);
  QApplication::sendEvent(&f.area, &press);
  f.state._sharpInkShown.setValue(true);
  touchThenCancel();
  ASSERT_EQ(f.phases().back(), P::cancel);
  EXPECT_TRUE(f.state._sharpInkShown.value()) << "the pen is still down";

  QTabletEvent release(QEvent::TabletRelease, &pen, {50, 60}, {50, 60}, 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                       Qt::LeftButton, Qt::NoButton);
  QApplication::sendEvent(&f.area, &release);
  f.state._sharpInkShown.setValue(true);
  touchThenCancel();
  ASSERT_EQ(f.phases().back(), P::cancel);
  EXPECT_FALSE(f.state._sharpInkShown.value()) << "the last pointer's cancel arms the sharp ink afresh";
}

TEST(DesignCanvasArea, APassiveFloatingSheetIsPaintedOnTheCpuBesideTheActiveOne) {
  AreaFixture f(DrawTool::pan);
  CanvasStateAccessors a(f.state);
  auto sheets = std::make_shared<std::vector<DesignCanvasSheetPtr>>(a._canvasSheets()->items());
  auto floating = std::make_shared<DesignCanvasSheet>();
  floating->sceneOrigin = QPointF(3200 - 150, 3200);
  floating->frameSize = QSizeF(140, 100);
  sheets->push_back(floating);
  a._canvasSheets(sheets);
  const QImage frame = f.area.renderScene();
  const auto at = [&](double x, double y) {
    return frame.pixel(f.inArea({3200 - 150 + x, 3200 + y}).toPoint());
  };
  EXPECT_EQ(at(10, 10), 0xFFFFFFFFu);
  EXPECT_NE(at(145, 10), 0xFFFFFFFFu);  // the gap between them
  EXPECT_NE(at(10, 110), 0xFFFFFFFFu);  // below it
}

TEST(DesignCanvasArea, TheChosenZoneIsOutlinedInBlueOverTheActiveSheet) {
  AreaFixture f(DrawTool::select);
  const auto blueNear = [&](const QImage& frame, QPointF offset) {
    const QPoint c = f.onSheet(offset);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QRgb p = frame.pixel(c + QPoint(dx, dy));
        if (qBlue(p) - qRed(p) > 60) return true;
      }
    return false;
  };
  EXPECT_FALSE(blueNear(f.area.renderScene(), {52, 50}));
  f.state._zonaDellaSelezione.aggiungiPezzo(PezzoZona{FormaZona::rettangolo, {{50, 50}, {250, 150}}, false});
  const QImage frame = f.area.renderScene();
  EXPECT_TRUE(blueNear(frame, {52, 50}));
  EXPECT_TRUE(blueNear(frame, {250, 52}));
  EXPECT_FALSE(blueNear(frame, {150, 100}));  // only the outline
}

TEST(DesignCanvasArea, LeavingTheCanvasClearsTheHoverRing) {
  AreaFixture f(DrawTool::pen);
  f.state._hoverCursor.setValue(HoverCursorState{});
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&f.area, &leave);
  EXPECT_FALSE(f.state._hoverCursor.value().has_value());
}

// A held stroke put on trial as a shape shows on the sheet, with its handles, until the
// trial ends; the stroke itself has left the live ink by then.
TEST(DesignCanvasArea, AShapeOnTrialShowsOnTheSheetUntilTheTrialEnds) {
  AreaFixture f(DrawTool::pen);
  const QPointF from(100, 200), to(400, 200);
  f.state._quickShapeTrial = QuickShapeGeometry{.kind = QuickShapeKind::line, .controlPoints = {from, to}};
  f.state._overlayRepaintTick.setValue(f.state._overlayRepaintTick.value() + 1);
  const auto inked = [&] {
    const QImage frame = f.area.renderScene();
    return qGray(frame.pixel(f.onSheet((from + to) / 2))) < 128;
  };
  EXPECT_TRUE(inked());
  f.state._quickShapeTrial.reset();
  EXPECT_FALSE(inked());
}

// A line across the active sheet, painted.
void drawALine(AreaFixture& f) {
  auto stroke = std::make_shared<DrawStroke>();
  for (int x = 60; x <= 400; x += 20) stroke->points.emplace_back(QPointF(x, 100 + x / 4), 1, 0, 0);
  CanvasStateAccessors(f.state)._activeLayer()->strokes.push_back(stroke);
  const int painted = f.area.scenesPainted();
  f.state._canvasRepaintTick->setValue(f.state._canvasRepaintTick->value() + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.area.scenesPainted() > painted; }));
}

// Moving the hover ring over a drawn sheet paints only the ring's old and new boxes, from
// the scene kept since the last paint; what the area shows is the scene with the ring
// where it is now, as a whole repaint shows it.
TEST(DesignCanvasArea, AMovingHoverRingRepaintsOnlyItsOldAndNewBoxes) {
  AreaFixture f(DrawTool::pen);
  drawALine(f);
  PaintRects paints;
  f.area.installEventFilter(&paints);
  const QPoint from = f.onSheet({80, 110});
  for (int i = 0; i <= 12; ++i) {
    QTest::mouseMove(&f.area, from + QPoint(i * 25, i * 6));
    QTest::qWait(2);
  }
  const auto shownNow = [&] {
    return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto wholeNow = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
  // The ring's last boxes are painted on the next turn of the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return shownNow() == wholeNow(); }));
  ASSERT_TRUE(f.state._hoverCursor.value());
  ASSERT_FALSE(paints.rects.empty());
  const QRect ring = HoverCursorPainter::box(*f.state._hoverCursor.value());
  for (const QRect& rect : paints.rects) {
    EXPECT_LE(rect.width(), 2 * ring.width() + 30) << rect.x() << "," << rect.y();
    EXPECT_LE(rect.height(), 2 * ring.height() + 30) << rect.x() << "," << rect.y();
  }
  const QImage shown =
      f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage whole = f.area.renderScene().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), whole.size());
  EXPECT_EQ(shown, whole);
  // A change of the chrome over the sheet paints the whole area again, ring or no ring.
  paints.rects.clear();
  f.state._overlayRepaintTick.setValue(f.state._overlayRepaintTick.value() + 1);
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return std::find(paints.rects.begin(), paints.rects.end(), f.area.rect()) != paints.rects.end();
  }));
  // The ring gone: its last box shows the scene alone again.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&f.area, &leave);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shownNow() == wholeNow(); }));
  EXPECT_EQ(f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32),
            f.area.renderScene().convertToFormat(QImage::Format_RGB32));
}

// The whole scene is painted again only after a change of it: a part of the area painted
// for another reason (shown again, a widget over it painting) lays the kept scene, while a
// change of a photo's pixel preview or of the skin's age, which the painters read beside
// the ticks, paints it again. The area shows what a whole repaint shows either way.
TEST(DesignCanvasArea, OnlyAChangeOfTheScenePaintsItWholeAgain) {
  AreaFixture f(DrawTool::pen);
  drawALine(f);
  const auto shown = [&] {
    return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto whole = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
  const int painted = f.area.scenesPainted();
  f.area.update(QRect(40, 40, 30, 200));
  QTest::qWait(20);
  f.area.repaint();
  EXPECT_EQ(f.area.scenesPainted(), painted);
  EXPECT_EQ(shown(), whole());
  // Nor does a layer's new thumbnail, which the canvas does not show.
  const QString id = CanvasStateAccessors(f.state)._activeLayer()->id;
  DesignScreenLayerThumb(f.state)._scheduleLayerThumbnail(CanvasStateAccessors(f.state)._docActiveLayerIdx(),
                                                          true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.state._layerThumbs.contains(id); }, 5000));
  QTest::qWait(20);
  EXPECT_EQ(f.area.scenesPainted(), painted) << "after a thumbnail";
  EXPECT_EQ(shown(), whole());
  // Nor does the undo history restored after an open: what can be undone is not on the sheet.
  {
    orv::testing::TempDir bundle;
    QFuture<CanvasHistoryStore::Written> writing =
        CanvasHistoryStore(AtomicWriteQueue::instance())
            .writeLog(bundle.path(), {CanvasCommands::layerMove(0, 0, 1)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return writing.isFinished(); }, 5000));
    ASSERT_TRUE(writing.result().status.ok());
    f.state._bundleFolder = bundle.path();
    orv::testing::waitTask(DesignScreenTypedHistory(f.state)._restorePersistedHistory());
    f.state._bundleFolder.reset();
  }
  ASSERT_EQ(f.state._historyLogCount, 1);
  QTest::qWait(20);
  EXPECT_EQ(f.area.scenesPainted(), painted) << "after the history's restore";
  EXPECT_EQ(shown(), whole());
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  for (const Case& c : {Case{"pixel preview",
                             [&] {
                               QImage preview(8, 8, QImage::Format_ARGB32_Premultiplied);
                               preview.fill(Qt::red);
                               f.state._pixelPreview->show(QStringLiteral("photo"), preview);
                             }},
                        Case{"skin age", [&] { CanvasStateAccessors(f.state)._anniPelle(4); }}}) {
    SCOPED_TRACE(c.name);
    const int before = f.area.scenesPainted();
    c.change();
    QTest::qWait(20);
    EXPECT_GT(f.area.scenesPainted(), before);
    EXPECT_EQ(shown(), whole());
  }
}

// Three layers, the pen's one of them, with strokes across the pen's path on the others
// (and on the pen's own with `inkOnPenLayer`, for an eraser to take).
struct PenLayers {
  int penLayer = 1;
  // The layer under the pen's in multiply; the pen's layer and the one over it in a group
  // faded as one, which keeps the pass whole.
  bool multiplyUnder = false;
  bool fadedGroup = false;
  bool inkOnPenLayer = false;
};
// The built-in brushes loaded and the pen given one of them at a width.
void penWith(AreaFixture& f, const char* brush, double width) {
  QCoro::waitFor(DesignScreenSettingsBrushes(f.state)._initBrushRegistry());
  CanvasStateAccessors a(f.state);
  a._brushId(QString::fromLatin1(brush));
  a._penWidth(width);
}

// Presses the mouse at along(0), then moves it to along(1) .. along(moves), pausing after each.
void pressAndMove(AreaFixture& f, const std::function<QPoint(int)>& along, int moves, int pauseMs) {
  QTest::mousePress(&f.area, Qt::LeftButton, {}, along(0));
  QTest::qWait(10);
  for (int i = 1; i <= moves; ++i) {
    QTest::mouseMove(&f.area, along(i));
    QTest::qWait(pauseMs);
  }
}

void layPenLayers(AreaFixture& f, const PenLayers& p) {
  auto layers = std::make_shared<std::vector<DesignLayerPtr>>();
  for (int l = 0; l < 3; ++l) {
    auto layer = std::make_shared<DesignLayer>();
    if (l != p.penLayer || p.inkOnPenLayer) {
      auto stroke = std::make_shared<DrawStroke>();
      stroke->brushId = QStringLiteral("vector.classic");
      stroke->width = 10;
      stroke->color = l == 0 ? 0xFF3060C0u : l == 1 ? 0xFFC03060u : 0x8020A040u;
      for (int y = 40; y <= 260; y += 20) stroke->points.emplace_back(QPointF(90 + l * 60, y), 1, 0, 0);
      layer->strokes.push_back(stroke);
    }
    if (l == 0 && p.multiplyUnder) layer->blendMode = ImageBlendMode::multiply;
    if (l >= 1 && p.fadedGroup) {
      layer->groupId = QStringLiteral("g");
      layer->opacitaGruppo = 0.6;
    }
    layers->push_back(layer);
  }
  CanvasStateAccessors a(f.state);
  a._layers(layers);
  a._docActiveLayerIdx(p.penLayer);
  // Laid once painted whole, so the stroke that follows starts from that scene.
  const int painted = f.area.scenesPainted();
  f.state._canvasRepaintTick->setValue(f.state._canvasRepaintTick->value() + 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.area.scenesPainted() > painted; }));
}

// A needle stroke under the pen paints again only the boxes of its new hits, from its press
// on, from the scene kept since the last paint and the layers under the pen's kept apart
// when the pass can be split there, over layers below and above the one it is drawn on:
// what the area shows is what a whole repaint shows, hit for hit, down to the sheet's edges.
TEST(DesignCanvasArea, AGrowingNeedleStrokeRepaintsOnlyTheBoxesOfItsNewHits) {
  struct Case {
    const char* name;
    bool multiplyUnder;
    bool fadedGroup;
    // The layer the pen draws on: on the first, nothing but the paper and the sheet's
    // edges lie under it.
    int penLayer = 1;
  };
  for (const Case& c : {Case{"plain", false, false}, Case{"multiply under", true, false},
                        Case{"faded group", false, true}, Case{"first layer", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    BrushRegistryRestore restore;
    AreaFixture f(DrawTool::pen);
    penWith(f, "pen.tip.rl7", 8);
    layPenLayers(f, {.penLayer = c.penLayer, .multiplyUnder = c.multiplyUnder, .fadedGroup = c.fadedGroup});
    PaintRects paints;
    const auto shown = [&] {
      return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
    const auto along = [&](int i) { return f.onSheet({60.0 + i * 6, 100.0 + (i % 7) * 3}); };
    // From the pen's press on: the stroke's first frame too paints only its box.
    const int painted = f.area.scenesPainted();
    f.area.installEventFilter(&paints);
    pressAndMove(f, along, 30, 2);
    // The boxes of the last moves are painted after the next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == whole(); }));
    ASSERT_TRUE(f.state._liveStroke);
    ASSERT_GE(f.state._liveStroke->points.size(), 20u);
    ASSERT_FALSE(paints.rects.empty());
    for (const QRect& rect : paints.rects) {
      EXPECT_LT(rect.width() * rect.height(), f.area.width() * f.area.height() / 8)
          << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    }
    EXPECT_EQ(f.area.scenesPainted(), painted);
    const QImage inked = shown();
    ASSERT_EQ(inked.size(), whole().size());
    EXPECT_EQ(inked, whole());
    int darkest = 255;
    for (int dy = -4; dy <= 4; ++dy)
      for (int dx = -4; dx <= 4; ++dx)
        darkest = std::min(darkest, qGray(inked.pixel(along(15) + QPoint(dx, dy))));
    EXPECT_LT(darkest, 128) << "no ink under the pen";
    QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(30));
  }
}

// A move that comes after a frame told the box of the moves before it, and before the paint
// of that box, shows too: that paint draws the stroke as it is then, past the box, and the
// next frame's box is found from the stroke as the frame before saw it.
TEST(DesignCanvasArea, AMoveBetweenAFrameAndItsPaintShowsAfterTheNextFrame) {
  BrushRegistryRestore restore;
  ManualFrameScheduler frames;
  AreaFixture f(DrawTool::pen, {800, 600}, &frames);
  penWith(f, "pen.tip.rl7", 8);
  layPenLayers(f, {});
  const auto shown = [&] {
    return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto whole = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
  const auto along = [&](int i) { return f.onSheet({60.0 + i * 10, 100.0 + (i % 5) * 8}); };
  const int painted = f.area.scenesPainted();
  QTest::mousePress(&f.area, Qt::LeftButton, {}, along(0));
  for (int i = 1; i <= 20; i += 2) {
    SCOPED_TRACE(i);
    QTest::mouseMove(&f.area, along(i));
    frames.pumpUntilIdle();
    // The frame asked for the paint of the box it told; the next move comes before it.
    QTest::mouseMove(&f.area, along(i + 1));
    QCoreApplication::sendPostedEvents();
    frames.pumpUntilIdle();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(shown(), whole());
  }
  EXPECT_EQ(f.area.scenesPainted(), painted);
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(21));
}

// Every kind of brush's stroke under the pen paints again only the boxes its new samples
// changed, from its press on (an eraser over layers not baked yet from its first move: its
// press has the layer drawn from its strokes instead; over a baked layer it cuts the bitmap
// the layer was drawn from, from its press on), and the area shows after every move what a
// whole repaint shows: stamps with size jitter and scatter, the inker (its tapers wait for the
// pen to lift), the pen's curve with its width, the eraser's path and stamps, soft or hard.
TEST(DesignCanvasArea, AGrowingStrokeOfEveryBrushRepaintsOnlyWhatItsNewSamplesChanged) {
  struct Case {
    const char* name;
    DrawTool tool;
    const char* brush;
    bool softEraser = false;
    // Mirrored across the sheet's vertical axis: the copy changes as the stroke does.
    bool mirrored = false;
    // The layers baked into bitmaps before the press.
    bool baked = false;
    // Wet paint picked up from the picture of the pen's layer taken at the press.
    double wetMix = 0;
  };
  for (const Case& c : {
           Case{"needle", DrawTool::pen, "pen.tip.rl7"},
           Case{"vector pen", DrawTool::pen, "vector.classic"},
           Case{"inker (tapers)", DrawTool::pen, "stamp.inker"},
           Case{"sumi", DrawTool::pen, "stamp.sumi"},
           Case{"airbrush", DrawTool::pen, "stamp.airbrush"},
           Case{"dry ink (scatter, size and angle jitter)", DrawTool::pen, "stamp.dryink"},
           Case{"charcoal (grain)", DrawTool::pen, "stamp.charcoal"},
           Case{"pencil (grain)", DrawTool::pen, "stamp.pencil6b"},
           Case{"watercolour", DrawTool::pen, "stamp.watercolor"},
           Case{"hard eraser", DrawTool::eraser, "vector.classic"},
           Case{"soft eraser", DrawTool::eraser, "vector.classic", true},
           Case{"stamp eraser", DrawTool::eraser, "stamp.airbrush"},
           Case{"inker, mirrored", DrawTool::pen, "stamp.inker", false, true},
           Case{"hard eraser, mirrored", DrawTool::eraser, "vector.classic", false, true},
           Case{"hard eraser over baked layers", DrawTool::eraser, "vector.classic", false, false, true},
           Case{"soft eraser over baked layers", DrawTool::eraser, "vector.classic", true, false, true},
           Case{"inker over baked layers", DrawTool::pen, "stamp.inker", false, false, true},
           Case{"wet watercolour", DrawTool::pen, "stamp.watercolor", false, false, false, 0.4},
           Case{"wet inker over baked layers", DrawTool::pen, "stamp.inker", false, false, true, 0.2},
       }) {
    SCOPED_TRACE(c.name);
    BrushRegistryRestore restore;
    AreaFixture f(c.tool);
    QCoro::waitFor(DesignScreenSettingsBrushes(f.state)._initBrushRegistry());
    CanvasStateAccessors a(f.state);
    const bool erases = c.tool == DrawTool::eraser;
    if (erases) {
      a._eraserBrushId(QString::fromLatin1(c.brush));
      a._eraserHard(!c.softEraser);
      a._eraserWidth(40);
    } else {
      a._brushId(QString::fromLatin1(c.brush));
      a._penWidth(40);
      f.state._penWetMix = c.wetMix;
    }
    a._symmetryVertical(c.mirrored);
    layPenLayers(f, {.inkOnPenLayer = true});
    if (c.baked) {
      const DesignLayerListPtr layers = a._docLayers();
      for (const DesignLayerPtr& layer : layers->items())
        DesignScreenRaster(f.state)._invalidateLayerCache(layer->id);
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            return f.state._layerRasterDirtyIds.isEmpty() &&
                   std::all_of(layers->items().begin(), layers->items().end(),
                               [&](const DesignLayerPtr& l) { return f.state._layerCache.contains(l->id); });
          },
          5000));
      QTest::qWait(30);
    }
    const auto shown = [&] {
      return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
    // A baked layer's bitmap is scaled to the view, and a box of it painted again samples its
    // edge pixels up to 2 levels apart from the whole picture's.
    const int levels = c.baked ? 2 : 0;
    const auto alikeNow = [&] {
      const QImage a = shown(), b = whole();
      if (a.size() != b.size()) return false;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
          for (int shift : {0, 8, 16})
            if (std::abs(int((a.pixel(x, y) >> shift) & 255) - int((b.pixel(x, y) >> shift) & 255)) > levels)
              return false;
      return true;
    };
    // Across the strokes of all three layers, bending up and down.
    const auto along = [&](int i) { return f.onSheet({60.0 + i * 6, 100.0 + (i % 7) * 4}); };
    const QImage untouched = shown();
    PaintRects paints;
    int painted = f.area.scenesPainted();
    QTest::mousePress(&f.area, Qt::LeftButton, {}, along(0));
    QTest::qWait(10);
    const bool firstMoveRepaints = erases && !c.baked;
    if (firstMoveRepaints) {
      QTest::mouseMove(&f.area, along(1));
      QTest::qWait(10);
      painted = f.area.scenesPainted();
    }
    f.area.installEventFilter(&paints);
    bool alike = true;
    for (int i = firstMoveRepaints ? 2 : 1; alike && i <= 24; ++i) {
      QTest::mouseMove(&f.area, along(i));
      QTest::qWait(5);
      // Under load a move's paint can land a moment later; a whole-scene paint that made
      // the area right is caught below.
      alike = QTest::qWaitFor(alikeNow, 1000);
      EXPECT_TRUE(alike) << "after move " << i;
    }
    if (alike) {
      // The pen rests: the smoothed tip of a pen catches up with it on a timer, laying ink
      // of its own (the eraser follows the pointer itself). On a busy machine the tip may
      // have caught up already while the moves' paints were awaited.
      const QPointF resting(60.0 + 24 * 6, 100.0 + (24 % 7) * 4);
      const auto tipGap = [&] {
        if (!f.state._liveStroke || f.state._liveStroke->points.empty()) return 1e9;
        return QLineF(f.state._liveStroke->points.back().position(), resting).length();
      };
      const auto points = [&] { return f.state._liveStroke ? f.state._liveStroke->points.size() : 0; };
      // The pointer lies on whole pixels of the area: half a pixel each way, in sheet units.
      const bool caughtUp = tipGap() <= 0.75 / f.scale();
      const std::size_t moved = points();
      QTest::qWait(200);
      if (!erases && !caughtUp) {
        EXPECT_GT(points(), moved) << "the tip stayed behind, " << tipGap() << " from the pointer";
      }
      alike = QTest::qWaitFor(alikeNow, 1000);
      EXPECT_TRUE(alike) << "after the pen rested";
    }
    if (!alike) {
      QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(24));
      continue;
    }
    ASSERT_TRUE(f.state._liveStroke);
    ASSERT_GE(f.state._liveStroke->points.size(), 10u);
    const QImage inked = shown();
    int changed = 0;
    for (int y = 0; y < inked.height(); ++y)
      for (int x = 0; x < inked.width(); ++x) changed += inked.pixel(x, y) != untouched.pixel(x, y);
    EXPECT_GT(changed, 200) << "the stroke laid or took no ink";
    EXPECT_EQ(f.area.scenesPainted(), painted);
    ASSERT_FALSE(paints.rects.empty());
    for (const QRect& rect : paints.rects) {
      EXPECT_LT(rect.width() * rect.height(), f.area.width() * f.area.height() / 4)
          << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    }
    QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(24));
  }
}

// The inker's tapers are set against the whole stroke, whose end is not known under the pen:
// the live stroke lays none (a new point then changes only the stamps it adds), and once the
// pen lifts the area shows the stroke with its tapered ends, as every later paint of its
// layer draws it.
TEST(DesignCanvasArea, TheInkersTapersComeWhenThePenLifts) {
  BrushRegistryRestore restore;
  AreaFixture f(DrawTool::pen);
  penWith(f, "stamp.inker", 40);
  const auto shown = [&] {
    return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto whole = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
  const auto alikeNow = [&] { return shown() == whole(); };
  const auto along = [&](int i) { return f.onSheet({60.0 + i * 8, 120.0 + (i % 9) * 5}); };
  const QImage untouched = shown();
  pressAndMove(f, along, 30, 5);
  QTest::qWait(200);
  ASSERT_TRUE(QTest::qWaitFor(alikeNow, 1000)) << "under the pen";
  const QImage live = shown();
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(30));
  ASSERT_TRUE(QTest::qWaitFor(alikeNow, 2000)) << "once the pen lifted";
  const QImage done = shown();
  // Both ends thin, the stamps between them laid as they were laid under the pen.
  const auto inkOf = [](const QImage& image) {
    qint64 ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
    return ink;
  };
  const qint64 stroke = inkOf(live) - inkOf(untouched);
  EXPECT_GT(stroke, 0);
  EXPECT_GT(inkOf(live) - inkOf(done), stroke / 20);
  const QPoint middle = f.onSheet({60.0 + 15 * 8, 120.0 + (15 % 9) * 5});
  EXPECT_LT(qGray(live.pixel(middle)), 128);
  EXPECT_EQ(done.pixel(middle), live.pixel(middle));
}

// A pointer reports more often than a screen shows: the ink of all the moves made between
// two frames is told and painted once, at the frame, and the area then shows what a whole
// repaint shows.
TEST(DesignCanvasArea, TheInkOfManyMovesBetweenTwoFramesIsPaintedOnceAtTheFrame) {
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.frames = &frames}};
  CanvasStateAccessors(state)._tool(DrawTool::pen);
  DesignCanvasArea area(state);
  area.resize(800, 600);
  area.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
  const auto settle = [&] {
    for (int i = 0; i < 5; ++i) {
      frames.pumpFrame();
      QTest::qWait(5);
    }
  };
  for (int i = 0; i < 40 && state._viewport().matrix() == identityViewMatrix(); ++i) settle();
  const auto along = [&](int i) {
    return DesignScreenBridgeZones(state)
        ._sceneToCanvasViewport({60.0 + i * 6, 100.0 + (i % 7) * 4})
        .toPoint();
  };
  QTest::mousePress(&area, Qt::LeftButton, {}, along(0));
  settle();
  PaintRects paints;
  area.installEventFilter(&paints);
  const int told = area.inkChangesTold();
  for (int i = 1; i <= 10; ++i) {
    QTest::mouseMove(&area, along(i));
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(state._liveStroke);
  EXPECT_GE(state._liveStroke->points.size(), 5u);
  EXPECT_TRUE(paints.rects.empty()) << paints.rects.size() << " paints before the frame";
  frames.pumpFrame();
  QTest::qWait(10);
  EXPECT_EQ(area.inkChangesTold() - told, 1);
  EXPECT_EQ(paints.rects.size(), 1u);
  EXPECT_EQ(area.screen()->grabWindow(area.winId()).toImage().convertToFormat(QImage::Format_RGB32),
            area.renderScene().convertToFormat(QImage::Format_RGB32));
  QTest::mouseRelease(&area, Qt::LeftButton, {}, along(10));
}

// A smudge drags the paint under it once it lies among its layer's strokes; under the pen
// it draws nothing, so its moves paint nothing of the area, which shows after every move
// what a whole repaint shows, and its release shows the paint it dragged.
TEST(DesignCanvasArea, ASmudgeUnderThePenPaintsNothingUntilItIsLaid) {
  BrushRegistryRestore restore;
  // Without the engine a smudge's pen draws as the classic pen.
  InProcessEngine engine;
  AreaFixture f(DrawTool::pen);
  QCoro::waitFor(DesignScreenSettingsBrushes(f.state)._initBrushRegistry());
  CanvasStateAccessors a(f.state);
  a._brushId(QStringLiteral("stamp.sfumino"));
  a._penWidth(40);
  layPenLayers(f, {.inkOnPenLayer = true});
  const auto shown = [&] {
    return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  const auto whole = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
  const auto along = [&](int i) { return f.onSheet({130.0 + (i % 2) * 30, 60.0 + i * 10}); };
  QTest::mousePress(&f.area, Qt::LeftButton, {}, along(0));
  QTest::qWait(10);
  const QImage before = shown();
  PaintRects paints;
  f.area.installEventFilter(&paints);
  for (int i = 1; i <= 16; ++i) {
    QTest::mouseMove(&f.area, along(i));
    QTest::qWait(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == whole(); }, 500)) << "after move " << i;
  }
  ASSERT_TRUE(f.state._liveStroke);
  EXPECT_EQ(f.state._liveStroke->brushId, QStringLiteral("stamp.sfumino"));
  EXPECT_GE(f.state._liveStroke->points.size(), 8u);
  EXPECT_TRUE(paints.rects.empty()) << paints.rects.size() << " paints under the pen";
  f.area.removeEventFilter(&paints);
  QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(16));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown() != before && shown() == whole(); }, 2000));
}

// A stroke whose change since the last paint has no box paints the area again from its own
// layer up, over the layers under it as the last whole paint kept them, never the whole
// scene: wet paint whose picture is taken again mid-stroke (as a bake of its layer does)
// changes all over. The area shows after every move what a whole repaint shows.
TEST(DesignCanvasArea, AStrokeWithoutABoxPaintsAgainOnlyFromItsLayerUp) {
  struct Case {
    const char* name;
    const char* brush;
    double wetMix;
    // The move after which the wet paint's picture is replaced by another.
    int newPictureAfter = 0;
  };
  for (const Case& c : {Case{"wet watercolour, its picture taken again", "stamp.watercolor", 0.4, 8}}) {
    SCOPED_TRACE(c.name);
    BrushRegistryRestore restore;
    AreaFixture f(DrawTool::pen);
    QCoro::waitFor(DesignScreenSettingsBrushes(f.state)._initBrushRegistry());
    CanvasStateAccessors a(f.state);
    a._brushId(QString::fromLatin1(c.brush));
    a._penWidth(40);
    f.state._penWetMix = c.wetMix;
    layPenLayers(f, {.inkOnPenLayer = true});
    const auto shown = [&] {
      return f.area.screen()->grabWindow(f.area.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto whole = [&] { return f.area.renderScene().convertToFormat(QImage::Format_RGB32); };
    const auto alikeNow = [&] { return shown() == whole(); };
    const auto along = [&](int i) { return f.onSheet({60.0 + i * 6, 100.0 + (i % 7) * 4}); };
    const int painted = f.area.scenesPainted();
    QTest::mousePress(&f.area, Qt::LeftButton, {}, along(0));
    QTest::qWait(10);
    EXPECT_EQ(bool(f.state._wetMixSampler), c.wetMix > 0);
    bool alike = true;
    for (int i = 1; alike && i <= 16; ++i) {
      QTest::mouseMove(&f.area, along(i));
      QTest::qWait(5);
      alike = QTest::qWaitFor(alikeNow, 1000);
      EXPECT_TRUE(alike) << "after move " << i;
      if (i == c.newPictureAfter) {
        QImage green(f.area.size(), QImage::Format_ARGB32_Premultiplied);
        green.fill(0xFF20C040u);
        f.state._wetMixSampler = CanvasWetMixSampler::fromImage(green);
      }
    }
    ASSERT_TRUE(f.state._liveStroke);
    EXPECT_GE(f.state._liveStroke->points.size(), 8u);
    EXPECT_EQ(f.area.scenesPainted(), painted);
    QTest::mouseRelease(&f.area, Qt::LeftButton, {}, along(16));
  }
}

// The tip calibration overlay lies over everything in the area, switched off: the area
// looks the same with it as without, and a pen pressed through the window reaches the canvas.
TEST(DesignCanvasArea, TheTipCalibrationOverlayLiesLastSwitchedOffAndLetsThePenThrough) {
  AreaFixture f(DrawTool::pen);
  const QList<QWidget*> overlays =
      f.area.findChildren<QWidget*>(QString::fromLatin1(DesignTipCalibrationOverlay::kObjectName));
  ASSERT_EQ(overlays.size(), 1);
  auto* overlay = dynamic_cast<DesignTipCalibrationOverlay*>(overlays[0]);
  ASSERT_TRUE(overlay);
  EXPECT_FALSE(overlay->enabled());
  // The overlays above the canvas are made again; this one stays the last over the area.
  f.state._overlayRepaintTick.setValue(f.state._overlayRepaintTick.value() + 1);
  QWidget* over = overlay->parentWidget();
  ASSERT_TRUE(over);
  EXPECT_EQ(over->children().last(), overlay);
  EXPECT_EQ(f.area.children().last(), over);
  EXPECT_EQ(overlay->mapTo(&f.area, QPoint()), QPoint());
  EXPECT_EQ(overlay->size(), f.area.size());
  f.area.resize(700, 500);
  EXPECT_EQ(overlay->size(), QSize(700, 500));

  const QImage shown = f.area.grab().toImage();
  overlay->hide();
  EXPECT_EQ(f.area.grab().toImage(), shown);
  overlay->show();

  const QPoint at = f.onSheet({40, 40});
  QTest::mousePress(f.area.windowHandle(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(f.area.windowHandle(), Qt::LeftButton, {}, at);
  // The window first moves the pointer there; the press and the release follow.
  std::vector<P> phases = f.phases();
  ASSERT_GE(phases.size(), 2u);
  EXPECT_EQ(std::vector<P>(phases.end() - 2, phases.end()), (std::vector<P>{P::down, P::up}));
}

}  // namespace
}  // namespace orv::ui
